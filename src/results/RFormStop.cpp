// The note of a stop asked for the followed run, after the results table.
#include "model/Palette.h"
#include "results/RForm.h"
#include "ui/RichTextBox.h"
#include "ui/Strings.h"

namespace korvane::results {

void RForm::setStopNote(const std::string &note)
{
    // An unchanged note leaves the text (and where the reader is in it) alone.
    if (note == stopNote_)
        return;
    stopNote_ = note;
    if (!loaded_ || stopNoteStart_ < 0 || stopNoteStart_ > rTB->textLength())
        return;
    // Only the note changes: the table before it (and its colours) stays.
    rTB->setSelStart(stopNoteStart_);
    rTB->setSelLength(rTB->textLength() - stopNoteStart_);
    rTB->setSelText({});
    stopNoteStart_ = -1;
    appendStopNote();
}

void RForm::placeDataSetTools()
{
    if (loaded_ && !DataSetTools->isHidden())
        placeRows();
}

void RForm::appendStopNote()
{
    stopNoteStart_ = rTB->textLength();
    const std::string note = tailNote();
    if (note.empty())
        return;
    const int caret = rTB->selStart();
    rTB->setSelStart(stopNoteStart_);
    rTB->setSelText(ui::qs("\r\n" + note + "\r\n"));
    rTB->setSelStart(stopNoteStart_);
    rTB->setSelLength(rTB->textLength() - stopNoteStart_);
    rTB->setSelBackColor(model::kResultsTextBack);
    rTB->setSelColor(0);
    rTB->setSelStart(caret);
}

} // namespace korvane::results
