// Clicks in the results text: the word under the caret is selected, and 100 ms later the cell
// is plotted (its column, its iteration) with its line's title highlighted.
#include <QRegularExpression>
#include <QTimer>
#include <map>

#include "RFormGestureFixture.h"
#include "ui/RichTextBox.h"
#include "ui/Strings.h"

using namespace korvane;
using results::testing::RFormGestureTest;

namespace {

class RFormTextTest : public RFormGestureTest {
protected:
    int32_t backAt(int pos)
    {
        form->rTB->setSelStart(pos);
        form->rTB->setSelLength(1);
        const int32_t c = form->rTB->selBackColor();
        form->rTB->setSelLength(0);
        return c;
    }

    // A cell of the table: where it starts, the column its line names and its iteration.
    struct Cell {
        int pos;
        int32_t col;
        int32_t iter;
        int lineStart;
    };
    std::map<int32_t, Cell> oneCellPerColour()
    {
        std::map<int32_t, Cell> cells;
        const QString text = form->rTB->text();
        int lineStart = data.nHeaderLen;
        static const QRegularExpression cell(QStringLiteral("\\S+_\\S+%at(\\d+)i"));
        while (lineStart < text.size()) {
            int end = static_cast<int>(text.indexOf(QStringLiteral("\r\n"), lineStart));
            if (end < 0)
                end = static_cast<int>(text.size());
            const QString line = text.mid(lineStart, end - lineStart);
            int32_t col = -1;
            for (int32_t c = 2; c <= data.nCols; ++c)
                if (line.startsWith("  " + QString::fromStdString(data.ColTitle[c][0]) + ' '))
                    col = c;
            // A p_rgh line reads as p (the first known name in it); the colours are all on
            // the other lines too.
            if (col == 4)
                col = 3;
            for (auto m = cell.globalMatch(line); m.hasNext();) {
                const auto hit = m.next();
                const int pos = lineStart + static_cast<int>(hit.capturedStart());
                cells.emplace(backAt(pos),
                              Cell{pos, col, hit.captured(1).toInt(), lineStart});
            }
            lineStart = end + 2;
        }
        return cells;
    }

    void clickAt(int caret)
    {
        form->rTB->setSelStart(caret);
        form->rTB->setSelLength(0);
        form->rTB_Click();
        EXPECT_TRUE(form->rTBclickTimer->isActive());
        form->rTBclickTimer_Timer();
        EXPECT_FALSE(form->rTBclickTimer->isActive());
    }
};

struct WordCase {
    const char *text;
    int caret;
    int selStart, selLength;
};

} // namespace

TEST_F(RFormTextTest, SelectClickedWordStopsAtSpacesAndLineEnds)
{
    form->showResults();
    const WordCase cases[] = {
        {"ab cd\r\nef", 4, 3, 2},
        {"ab cd\r\nef", 0, 0, 2},
        {"ab cd\r\nef", 7, 7, 2},
        {"ab cd\r\nef", 5, 3, 2},   // at the line's end: the word before it
        {" abc", 0, 0, 4},          // the end search stops at once: the whole text
    };
    for (const WordCase &c : cases) {
        SCOPED_TRACE(c.text + std::string(" at ") + std::to_string(c.caret));
        form->rTB->setText(QString::fromLatin1(c.text));
        form->rTB->setSelStart(c.caret);
        form->SelectClickedWord();
        EXPECT_EQ(form->rTB->selStart(), c.selStart);
        EXPECT_EQ(form->rTB->selLength(), c.selLength);
    }
}

TEST_F(RFormTextTest, ACellOfEachColourPlotsItsColumnAtItsIteration)
{
    showDataSet();
    const auto cells = oneCellPerColour();
    ASSERT_GE(cells.size(), 3u);   // several bands appear in the table
    for (const auto &[colour, cell] : cells) {
        SCOPED_TRACE(colour);
        ASSERT_NE(cell.col, -1);
        form->plotDriver().plot(2, 100, 60, 120);   // a zoomed view to come back from
        clickAt(cell.pos + 2);
        // No cell's colour is a range box's back colour: the dot goes to the cell's iteration.
        EXPECT_EQ(form->view().nClickedBand, -1);
        EXPECT_EQ(form->view().nPlotCol, cell.col);
        EXPECT_EQ(form->view().nPlotIter, cell.iter);
        EXPECT_EQ(leftLab(), "40");
        EXPECT_EQ(rightLab(), "400");
    }
}

TEST_F(RFormTextTest, TitleHighlightMovesFromLineToLineAndAPRghLineReadsAsP)
{
    showDataSet();
    const QString text = form->rTB->text();
    std::map<int32_t, int> cellOfLine;   // a cell on the line of column 2 and of column 4
    std::map<int32_t, int> lineOf;
    for (int32_t col : {2, 4}) {
        const QString title = QString::fromStdString(data.ColTitle[col][0]) + ' ';
        lineOf[col] = static_cast<int>(text.indexOf("\r\n  " + title, data.nHeaderLen - 2)) + 2;
        ASSERT_GT(lineOf[col], 1);
        cellOfLine[col] = static_cast<int>(text.indexOf('%', lineOf[col]));
    }
    // The p_rgh line names p first, and p is what is plotted.
    clickAt(cellOfLine[4]);
    EXPECT_EQ(form->view().nPlotCol, 3);
    EXPECT_EQ(form->view().sPlotColName, "p");
    EXPECT_EQ(form->view().nHiliteStart, lineOf[4] + 1);
    EXPECT_EQ(backAt(lineOf[4] + 2), ui::vbRgb(255, 255, 0));

    // The highlight moves to the Ux line; the p_rgh title goes back to the box's grey.
    clickAt(cellOfLine[2]);
    EXPECT_EQ(form->view().nPlotCol, 2);
    EXPECT_EQ(form->view().nHiliteStart, lineOf[2] + 1);
    EXPECT_EQ(backAt(lineOf[2] + 2), ui::vbRgb(255, 255, 0));
    EXPECT_EQ(backAt(lineOf[4] + 2), ui::vbRgb(222, 222, 222));
    EXPECT_EQ(backAt(lineOf[4] + form->view().nTitleWidth), ui::vbRgb(222, 222, 222));
}

TEST_F(RFormTextTest, ClickArmsTheTimerOnceAndAHeaderWordKeepsTheColumn)
{
    showDataSet();
    form->plotDriver().plot(2, 100, 60, 120);
    // A real click and a double click: the timer is armed once, one handling follows.
    QWidget *view = form->rTB->viewport();
    form->rTBclickTimer->stop();
    sendMouse(view, QEvent::MouseButtonPress, Qt::LeftButton, QPointF(20, 8));
    sendMouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, QPointF(20, 8));
    EXPECT_TRUE(form->rTBclickTimer->isActive());
    form->rTB_Click();
    EXPECT_TRUE(form->rTBclickTimer->isActive());

    // The click landed on the header's first word, which is selected; the line names no
    // column, so the column clicked last is shown over the whole data.
    form->rTBclickTimer_Timer();
    EXPECT_FALSE(form->rTBclickTimer->isActive());
    EXPECT_EQ(form->view().nPlotCol, 2);
    EXPECT_EQ(leftLab(), "40");
    EXPECT_EQ(rightLab(), "400");
}

TEST_F(RFormTextTest, AnIterationZeroCellPutsTheHoverAtOne)
{
    showDataSet();
    // A cell whose iteration reads 0, on the Ux line, in no band's colour.
    const QString text = form->rTB->text();
    const int line = static_cast<int>(text.indexOf("\r\n  Ux ", data.nHeaderLen - 2)) + 2;
    const int cell = static_cast<int>(text.indexOf('%', line));
    const int start = static_cast<int>(text.lastIndexOf(' ', cell)) + 1;
    const int end = static_cast<int>(text.indexOf(' ', cell));
    form->rTB->setSelStart(start);
    form->rTB->setSelLength(end - start);
    form->rTB->setSelText(QStringLiteral("1_0%at0i"));
    form->plotDriver().state().nHoverX = 0;
    clickAt(start + 2);
    EXPECT_EQ(form->view().nPlotCol, 2);
    EXPECT_EQ(form->plotDriver().state().nHoverX, 1);
    EXPECT_EQ(leftLab(), "40");
}
