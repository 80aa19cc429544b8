/*
 * Maps layout class names to factory functions for the controls the layout loader may create.
 * IsRegisteredClass accepts every listed name. The three entries with a null factory make
 * CreateControl return null, so a layout naming them fails as not a control. The table is built
 * once, on first use, as a function-local static.
 */
#include "gui/ControlRegistry.h"

#include "gui/ACtrlButtons.h"
#include "gui/ACtrlCheckBoxes.h"
#include "gui/ACtrlDropPanels.h"
#include "gui/ACtrlEditBoxes.h"
#include "gui/ACtrlForms.h"
#include "gui/ACtrlLabels.h"
#include "gui/ACtrlListBoxes.h"
#include "gui/ACtrlSliders.h"

#include <string>
#include <unordered_map>

namespace zelgara {

namespace {

using Factory = std::unique_ptr<TAControl> (*)();

// One instantiation per control class gives a plain function pointer to store in the table.
template <class T>
std::unique_ptr<TAControl> Make() {
    return std::make_unique<T>();
}

const std::unordered_map<std::string, Factory>& Registry() {
    static const std::unordered_map<std::string, Factory> registry = {
        {"TFillColor", nullptr},
        {"TFontColor", nullptr},
        {"TUpDownButton", nullptr},
        {"TAControl", &Make<TAControl>},
        {"TWControl", &Make<TWControl>},
        {"TCustomAForm", &Make<TCustomAForm>},
        {"TAForm", &Make<TAForm>},
        {"TCustomAButton", &Make<TCustomAButton>},
        {"TAButton", &Make<TAButton>},
        {"TCustomALabel", &Make<TCustomALabel>},
        {"TALabel", &Make<TALabel>},
        {"TCustomASlider", &Make<TCustomASlider>},
        {"TASlider", &Make<TASlider>},
        {"TCustomACheckBox", &Make<TCustomACheckBox>},
        {"TACheckBox", &Make<TACheckBox>},
        {"TCustomAListBox", &Make<TCustomAListBox>},
        {"TAListBox", &Make<TAListBox>},
        {"TCustomAEditBox", &Make<TCustomAEditBox>},
        {"TAEditBox", &Make<TAEditBox>},
        {"TCustomAProgressBar", &Make<TCustomAProgressBar>},
        {"TAProgressBar", &Make<TAProgressBar>},
        {"TCustomAImage", &Make<TCustomAImage>},
        {"TAImage", &Make<TAImage>},
        {"TCustomADropPanel", &Make<TCustomADropPanel>},
        {"TADropPanel", &Make<TADropPanel>},
    };
    return registry;
}

}  // namespace

bool IsRegisteredClass(std::string_view className) { return Registry().count(std::string(className)) > 0; }

// The name must match exactly. An unlisted name and a listed name with a null factory both give
// null.
std::unique_ptr<TAControl> CreateControl(std::string_view className) {
    auto it = Registry().find(std::string(className));
    if (it == Registry().end() || !it->second) return nullptr;
    return it->second();
}

}  // namespace zelgara
