// The small controls of the windows: values, Click raised by the user and by the program, lists
// that start with nothing chosen, access keys of labels, and the wait cursor.
#include "platform/forms/buttons.h"
#include "platform/forms/labels.h"
#include "platform/forms/lists.h"
#include "platform/forms/wait_cursor.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs the same checks on either list type. The three texts are added in turn, then "3 Carte" is
// inserted at index 2, so the order becomes 1, 2, 3, 4 and "4 Chèque" moves to index 3. The list
// must start with nothing chosen, and Click must come only when the chosen index really changes.
template <class List>
void checkList()
{
    List list;
    int clicks = 0;
    QObject::connect(&list, &List::Click, [&clicks] { ++clicks; });
    for (const char *text : {"1 Espèces", "2 Virement", "4 Chèque"})
        list.AddItem(QString::fromUtf8(text));
    list.AddItem("3 Carte", 2);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(list.ListCount(), 4);
    EXPECT_EQ(list.List(2), "3 Carte");
    list.SetItemData(3, 4);
    EXPECT_EQ(list.ItemData(3), 4);
    // An item never given data reads 0.
    EXPECT_EQ(list.ItemData(0), 0);
    list.SetListIndex(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(list.Text(), QString::fromUtf8("4 Chèque"));
    list.SetListIndex(3);   // no change, no event
    EXPECT_EQ(clicks, 1);
    // Removing index 0 shifts the rest down, so "2 Virement" becomes the first item.
    list.RemoveItem(0);
    EXPECT_EQ(list.List(0), "2 Virement");
    list.Clear();
    EXPECT_EQ(list.ListCount(), 0);
    // Clear also puts the chosen index back to -1, not only the count to 0.
    EXPECT_EQ(list.ListIndex(), -1);
}

// The bands of dark rows (lines of text) inside a drawn button, its frame and the one-pixel
// underline of an access key left out.
int textLines(QWidget &button)
{
    // Renders the button into an image and scans it row by row. The scan skips a 4-pixel margin at
    // the top and bottom and 6 pixels at the sides, which keeps the frame out.
    QImage image(button.size(), QImage::Format_RGB32);
    button.render(&image);
    int lines = 0, band = 0;
    for (int y = 4; y < image.height() - 4; ++y) {
        bool ink = false;
        // A row holds ink as soon as one pixel in it has a gray value under 100.
        for (int x = 6; x < image.width() - 6 && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < 100;
        band = ink ? band + 1 : 0;
        // A band counts as a line once it reaches 3 rows, and only once. A one-pixel underline (a
        // band of 1) never counts.
        lines += band == 3;
    }
    return lines;
}

}   // namespace

TEST(Controls, CommandButtonWrapsALongCaptionInATallButton)
{
    const QString caption = "Fermer la &visu et retourner en saisie";
    const int oneLine = QFontMetrics(QApplication::font()).height();
    // Two thirds of the caption's width cannot hold it on one line. A height of two lines plus 6
    // gives room to wrap onto a second line, while one line plus 6 does not.
    const int narrow = QFontMetrics(QApplication::font()).horizontalAdvance(caption) * 2 / 3;
    platform::CommandButton tall(caption), low(caption), shortOne("&Fermer");
    tall.resize(narrow, oneLine * 2 + 6);
    low.resize(narrow, oneLine + 6);
    shortOne.resize(narrow, oneLine * 2 + 6);
    EXPECT_EQ(textLines(tall), 2);
    // A caption that fits, or a button one line high, is drawn as any push button.
    for (platform::CommandButton *button : {&low, &shortOne}) {
        // Each of these buttons is compared pixel for pixel with a plain push button of the same
        // text and size.
        QPushButton plain(button->text());
        plain.setAutoDefault(false);
        plain.resize(button->size());
        QImage ours(button->size(), QImage::Format_RGB32), theirs(ours);
        button->render(&ours);
        plain.render(&theirs);
        EXPECT_EQ(ours, theirs) << button->text().toStdString();
        EXPECT_EQ(textLines(*button), 1);
    }
}

TEST(Controls, ListsStartWithNothingChosen)
{
    checkList<platform::ComboBox>();
    checkList<platform::ListBox>();
}

TEST(Controls, CheckAndOptionButtonsRaiseClickOnEveryChange)
{
    platform::CheckBox check("Tous");
    check.show();
    int checkClicks = 0;
    QObject::connect(&check, &platform::CheckBox::Click, [&checkClicks] { ++checkClicks; });
    // The program's SetValue(1) raises one Click and the user's mouse click raises a second, which
    // is why checkClicks ends at 2.
    check.SetValue(1);
    EXPECT_EQ(check.Value(), 1);
    QTest::mouseClick(&check, Qt::LeftButton);
    EXPECT_EQ(check.Value(), 0);
    EXPECT_EQ(checkClicks, 2);

    platform::Frame frame("Date de saisie en compta");
    auto *real = new platform::OptionButton("Date réelle", &frame);
    auto *estimated = new platform::OptionButton("Date estimée", &frame);
    real->setGeometry(5, 20, 120, 20);
    estimated->setGeometry(5, 45, 120, 20);
    frame.resize(200, 80);
    frame.show();
    int optionClicks = 0;
    for (auto *o : {real, estimated})
        QObject::connect(o, &platform::OptionButton::Click, [&optionClicks] { ++optionClicks; });
    // Both option buttons start unset. Setting one and then clicking the other raises two Clicks,
    // and the click also clears the first, since both share the frame.
    EXPECT_FALSE(real->Value() || estimated->Value());
    real->SetValue(true);
    QTest::mouseClick(estimated, Qt::LeftButton);
    EXPECT_FALSE(real->Value());
    EXPECT_TRUE(estimated->Value());
    EXPECT_EQ(optionClicks, 2);
}

TEST(Controls, CommandButtonClicksOnlyWhenEnabled)
{
    platform::CommandButton button("Continue");
    int clicks = 0;
    QObject::connect(&button, &platform::CommandButton::Click, [&clicks] { ++clicks; });
    // While disabled, neither SetValue nor a mouse click raises Click. Once enabled, SetValue and
    // Return each raise one, which gives 2.
    button.SetEnabled(false);
    button.SetValue(true);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    button.SetEnabled(true);
    button.SetValue(true);
    QTest::keyClick(&button, Qt::Key_Return);   // Enter on the button with the focus
    EXPECT_EQ(clicks, 2);
}

TEST(Controls, LabelShowsItsAccessKeyWithoutTheAmpersand)
{
    platform::Label label("&Mot de passe:");
    EXPECT_EQ(label.text(), "Mot de passe:");
    EXPECT_EQ(label.Caption(), "&Mot de passe:");
    // A doubled ampersand shows as a single literal "&".
    label.SetCaption("Dupont && Fils");
    EXPECT_EQ(label.text(), "Dupont & Fils");
}

TEST(Controls, WaitCursorComesBackAtTheEndOfItsScope)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        platform::WaitCursor outer;
        {
            platform::WaitCursor inner;
            // Calling Done twice restores the cursor only once, so the outer wait cursor is still
            // in force.
            inner.Done();
            inner.Done();   // only once
            ASSERT_NE(QApplication::overrideCursor(), nullptr);
        }
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    // Once both scopes have ended, no override cursor is left.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

namespace {

// The leftmost column of `label` as drawn that holds ink, or -1.
int firstInkColumn(QWidget &label)
{
    QImage image(label.size(), QImage::Format_RGB32);
    // The image is filled white first so that unpainted parts never read as ink. The scan goes
    // column by column, so the first column holding a pixel under 128 is returned.
    image.fill(Qt::white);
    label.render(&image);
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 128)
                return x;
    return -1;
}

}   // namespace

TEST(Controls, LabelWithNoRoomShortensItsEndAndShowsTheWholeTextInItsTooltip)
{
    const QString longText = QStringLiteral("CHARGES LOCATIVES, COPROPRIÉTÉ");
    struct Case {
        Qt::Alignment alignment;
        bool wrap;
    };
    for (const Case &c :
         {Case{Qt::AlignLeft, false}, Case{Qt::AlignCenter, false},
          Case{Qt::AlignRight | Qt::AlignVCenter, false}, Case{Qt::AlignLeft, true}}) {
        // Gives each case its own trace value: the alignment flags, plus 1000 when wrapping.
        SCOPED_TRACE(int(c.alignment) + (c.wrap ? 1000 : 0));
        platform::Label label(longText);
        label.setAlignment(c.alignment);
        label.setWordWrap(c.wrap);
        // At 60 pixels wide and one line high the text cannot fit, even when wrapping is on.
        label.setFixedSize(60, label.fontMetrics().height() + 2);
        label.show();
        EXPECT_TRUE(label.Shortened());
        EXPECT_EQ(label.toolTip(), longText);
        // Its beginning shows from the left edge: never cut on both sides.
        const int ink = firstInkColumn(label);
        EXPECT_GE(ink, 0);
        // Ink within 2 pixels of the left edge means the start of the text shows, even when the
        // label is centred or right-aligned.
        EXPECT_LE(ink, 2);

        label.SetCaption(QStringLiteral("Solde"));
        EXPECT_FALSE(label.Shortened());
        EXPECT_EQ(label.toolTip(), QString());
        // With room for the whole text, the label is no longer shortened and its tooltip is empty
        // again.
        label.setFixedSize(400, 3 * label.fontMetrics().height());
        label.SetCaption(longText);
        EXPECT_FALSE(label.Shortened());
        EXPECT_EQ(label.toolTip(), QString());
    }
}
