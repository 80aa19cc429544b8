"""What a player learns of the game: products, buildings, lines, prices."""

PRODUCTS = ["pshenica", "zerno", "muka", "vsort", "psort", "pelmen", "elita",
            "hleb", "lepeshka", "bulochki", "makaron", "spagetti", "zhayma"]
NAMES = ["Пшеница", "Зерно", "Мука", "Высший сорт", "Первый сорт", "Пельменная", "Элитная",
         "Хлеб", "Лепёшка", "Булочки", "Макароны", "Спагетти", "Жайма"]
WHEAT, GRAIN, FLOUR, VSORT, PSORT, PELMEN, ELITA, BREAD, FLATBREAD, BUNS, MACARONI, SPAGHETTI, ZHAYMA = range(13)


def product_of_icon(image):
    """ico_zerno.image -> 1; None for anything else."""
    if image and image.startswith("ico_") and image.endswith(".image"):
        key = image[4:-6]
        if key in PRODUCTS:
            return PRODUCTS.index(key)
    return None


class Line:
    def __init__(self, building, number, src, dst, from_level, times, caps):
        self.building = building
        self.number = number
        self.src = src
        self.dst = dst
        self.from_level = from_level
        self.times = times    # seconds per unit at building level 1..3 (None: no line)
        self.caps = caps      # queue limit at level 1..3

    def time(self, level):
        return self.times[level - 1]

    def cap(self, level):
        return self.caps[level - 1]

    def __repr__(self):
        return "%s line %d %s->%s" % (self.building, self.number, PRODUCTS[self.src], PRODUCTS[self.dst])


class Building:
    def __init__(self, key, cls, build_kind, upgrade_kind, price, upgrade_prices, pos, rect, lines):
        self.key = key
        self.upgrade_prices = upgrade_prices   # to level 2 and to level 3
        self.pos = pos                    # top-left corner of its picture
        self.cls = cls
        self.build_kind = build_kind      # its button in the construction shop
        self.upgrade_kind = upgrade_kind  # its upgrade button on the buildings page
        self.price = price
        self.rect = rect                  # where the pointer shows its lines
        self.lines = lines


def _lines(building, rows):
    return [Line(building, n, s, d, lv, t, c) for (n, s, d, lv, t, c) in rows]


# The line tables: what the lines' icons and their info show a player.
BUILDINGS = [
    Building("elevator", "TElevator", 1, 5, 800, (1000, 2000), (70, 10), (110, 60, 335, 270), _lines("elevator", [
        (1, WHEAT, GRAIN, 1, (5, 3, 1), (4, 6, 12)),
    ])),
    Building("mill", "TMelnica", 2, 6, 1000, (2500, 3000), (340, 10), (395, 65, 605, 470), _lines("mill", [
        (1, GRAIN, FLOUR, 1, (7, 4, 1), (4, 6, 12)),
        (2, GRAIN, VSORT, 2, (None, 10, 5), (0, 4, 6)),
        (3, GRAIN, PSORT, 2, (None, 8, 4), (0, 4, 6)),
        (4, GRAIN, PELMEN, 3, (None, None, 5), (0, 0, 4)),
        (5, GRAIN, ELITA, 3, (None, None, 7), (0, 0, 4)),
    ])),
    Building("bakery", "TPekarnya", 3, 7, 1500, (2500, 3000), (70, 230), (110, 280, 335, 590), _lines("bakery", [
        (1, FLOUR, BREAD, 1, (5, 3, 1), (4, 6, 12)),
        (2, PSORT, FLATBREAD, 2, (None, 5, 3), (0, 4, 6)),
        (3, VSORT, BUNS, 3, (None, None, 5), (0, 0, 4)),
    ])),
    Building("pasta", "TMakaron", 4, 8, 2000, (3000, 4000), (640, 230), (670, 280, 910, 590), _lines("pasta", [
        (1, VSORT, MACARONI, 1, (5, 3, 1), (4, 6, 12)),
        (2, VSORT, SPAGHETTI, 2, (None, 5, 3), (0, 4, 6)),
        (3, ELITA, ZHAYMA, 3, (None, None, 5), (0, 0, 4)),
    ])),
]
BUILDING = {b.key: b for b in BUILDINGS}

# Where a line's panel shows below its building's corner while the pointer
# is over the building (the mill's five lines read 1, 3, 2, 4, 5 downwards).
LINE_PANEL_DY = {("mill", 2): 310, ("mill", 3): 260, ("mill", 4): 360, ("mill", 5): 410,
                 ("bakery", 2): 260, ("bakery", 3): 310, ("pasta", 2): 260, ("pasta", 3): 310}


def load_button(line):
    """The centre of a line's output icon, which loads one unit per click."""
    b = BUILDING[line.building]
    dy = LINE_PANEL_DY.get((line.building, line.number), 210)
    return b.pos[0] + 60 + 152 + 24, b.pos[1] + dy + 2 + 23
LINE_OF_PRODUCT = {ln.dst: ln for b in BUILDINGS for ln in b.lines}

# Which counter a product's making feeds.
GRAIN_GOODS = {GRAIN}
FLOUR_GOODS = {FLOUR, VSORT, PSORT, PELMEN, ELITA}
BAKERY_GOODS = {BREAD, FLATBREAD, BUNS}
PASTA_GOODS = {MACARONI, SPAGHETTI, ZHAYMA}

# The seed shop's labels.
SEED_SMALL = ("TSemenaSmallinShop", "TSemenaSmall", 30, 3)
SEED_BIG = ("TSemenaBiginShop", "TSemenaBig", 140, 15)

# Where the open seed shop shows the two seed bags (x, y, width, height).
SEED_SMALL_ITEM = (50, 390, 35, 50)
SEED_BIG_ITEM = (130, 390, 45, 58)

# Tools: seconds per use and scythe capacity by level (their hover texts).
TILL_TIME = {1: 5, 2: 3, 3: 1}
HARVEST_TIME = {1: 5, 2: 3, 3: 1}
SCYTHE_CAP = {1: 3, 2: 9, 3: 18}
SKLAD_CAP = {1: 18, 2: 36, 3: 72}
# Sowing plays its 30-frame animation, during which the field takes no click.
SOW_TICKS = 98

# Upgrade buttons by kind: 1 warehouse, 2 hoe, 3 scythe, 4 field, 5..8 buildings.
UPGRADE_NAMES = {1: "склад", 2: "мотыга", 3: "коса", 4: "поле",
                 5: "элеватор", 6: "мельница", 7: "пекарня", 8: "макаронная фабрика"}

REWARDS = {
    1: ("Агро-Магнат", "50 000 золота"),
    2: ("Фермер года", "10 000 золота"),
    3: ("Отличный фермер", "1000 золота"),
    4: ("Первая удача", "1 контракт"),
    5: ("Лучшая десятка", "10 контрактов"),
    6: ("Успешный старт", "50 контрактов"),
    7: ("Лучшему поставщику", "100 контрактов"),
    8: ("Король поставок", "300 контрактов"),
    9: ("Лучший агроном", "1000 пшеницы"),
    10: ("Зелгара - Зерно", "1000 зерна"),
    11: ("Зелгара - Мука", "1000 муки"),
    12: ("Зелгара - Хлеб", "800 хлебных изделий"),
    13: ("Зелгара - Макароны", "800 макарон"),
    14: ("Инноватор века", "16 улучшений"),
    15: ("Бронзовый колос", "1 час игры"),
    16: ("Серебряный колос", "4 часа игры"),
    17: ("Золотой колос", "8 часов игры"),
    18: ("Золотая зелгара", "все награды"),
}

# Game buttons (the frame's buttons) by kind.
BTN_OPTIONS, BTN_SHOP, BTN_BUILDINGS, BTN_FIELD, BTN_MARKET, BTN_BUILDSHOP, BTN_NOTEPAD, BTN_REWARDS, BTN_GALLERY_OK = range(1, 10)

TICKS_PER_SECOND = 60


def clock_text(ticks):
    s = ticks // TICKS_PER_SECOND
    return "%d:%02d:%02d" % (s // 3600, s // 60 % 60, s % 60)
