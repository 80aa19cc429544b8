/*
 * Replays pushed input events in order and keeps only the state a real window would report: the
 * last pointer position and the chosen cursor.
 */
#include "platform/null/NullWindow.h"

namespace zelgara {

bool NullWindow::PollEvent(InputEvent& event) {
    if (events_.empty()) return false;
    event = events_.front();
    events_.pop_front();
    // Every event type other than keys, quit and activation is taken to carry a pointer position,
    // which MousePosition then reports.
    if (event.type != InputType::KeyDown && event.type != InputType::KeyUp &&
        event.type != InputType::KeyPress && event.type != InputType::Quit &&
        event.type != InputType::Activate && event.type != InputType::Deactivate) {
        mouseX_ = event.x;
        mouseY_ = event.y;
    }
    return true;
}

void NullWindow::RegisterCursor(int number, const CursorData&) { cursors_.insert(number); }

void NullWindow::SetCursor(int number) {
    // A number never registered, other than kTextCursor, is ignored and the current cursor stays.
    if (cursors_.count(number) || number == kTextCursor) cursor_ = number;
}

}  // namespace zelgara
