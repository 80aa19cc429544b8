#include "app/TLoading.h"

#include "app/TfrmMain.h"
#include "platform/Canvas.h"
#include "platform/Rounding.h"

#include <cmath>

namespace zelgara {

TLoading::TLoading(TSprite* parent, TfrmMain& main) : TSpriteEx(parent), main_(main) {
    SetImageName("progress.image");
    X = 292;
    Y = 459;
    Width = 439;
    Height = 65;
}

void TLoading::DoMove(double) {
    GameState& s = main_.State();
    if (s.GameScreen != 1 || Dead()) return;
    ArchiveReader* archive = main_.GraphicsArchive();
    const int n = archive ? archive->Count() : 0;

    // The bar shows the percentage of the previous tick, so it never shows
    // the last value: the game starts in the tick the last record is read.
    shownWidth_ = RoundToInt(Percent * 4.39);

    if (RecordIndex <= n - 1) {
        // A single record counts as all of it at once.
        const double step = n > 1 ? 100.0 / double(n - 1) : 100.0;
        Progress += step;
        Percent = int(RoundEven(Progress));
        if (archive->Type(RecordIndex) == RecordType::Image) {
            // The big sheets (the buildings at each level, whole-screen
            // pictures of screens seldom seen) are read when first shown:
            // most are never shown in a session, and held as pixels they
            // would double the game's memory.
            if (archive->RawSize(RecordIndex) >= kReadWhenShownBytes)
                main_.Images().AddOnDemand(*archive, archive->Key(RecordIndex), {});
            else
                main_.Images().AddFromArchive(*archive, archive->Key(RecordIndex));
        }
        ++RecordIndex;
    }
    if (RecordIndex >= n) {
        main_.StartLoadedGame();
        Die();
    }
}

void TLoading::DoDraw() {
    const Image* image = CurrentImage();
    if (!image || shownWidth_ <= 0) return;
    const float w = float(shownWidth_ > image->width ? image->width : shownWidth_);
    main_.GetCanvas().DrawImageRegion(*image, {0, 0, w, 65}, {X, Y, w, 65});
}

void TLoading::Fields(FieldVisitor& out) {
    TSpriteEx::Fields(out);
    out.Field("Percent", Percent);
    out.Field("RecordIndex", RecordIndex);
    out.Field("Progress", Progress);
}

}  // namespace zelgara
