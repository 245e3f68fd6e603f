// The mesh-log panel: paste the end of a snappyHexMesh log and analyse its layer table.
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/YPlusFrm.h"
#include "meshlog/MeshLogAnalysis.h"
#include "meshlog/MeshLogUser.h"
#include "ui/Dialogs.h"
#include "ui/Platform.h"
#include "ui/Strings.h"

namespace korvane::app {
namespace {

// The analysis talks to the user through the window's dialogs and its read-only text box.
class PanelUser : public meshlog::MeshLogUser {
public:
    PanelUser(QPlainTextEdit &box, ui::Dialogs &dialogs) : box_(box), dialogs_(dialogs) {}
    void show(const std::string &text) override
    {
        QString shown = ui::qs(text);
        shown.replace("\r\n", "\n");
        box_.setPlainText(shown);
    }
    std::string ask(const std::string &prompt, const std::string &defaultText) override
    {
        return dialogs_.input(prompt, defaultText);
    }
    void tell(const std::string &message) override { dialogs_.message(message); }

private:
    QPlainTextEdit &box_;
    ui::Dialogs &dialogs_;
};

} // namespace

void YPlusFrm::PasteClipboard_Click(int)
{
    PanelUser user(*MeshLogLab, dialogs_);
    meshlog::RunLayerAnalysis(platform_.clipboardText(), browserFolder(), user);
}

} // namespace korvane::app
