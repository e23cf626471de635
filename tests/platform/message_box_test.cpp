// The message box leaves room for its whole title, whatever the length of its text, and speaks
// French.
#include "platform/forms/message_box.h"
#include "platform/forms/title_bar.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace {

// For each case the box must be at least as wide as TitleRoom(title), keep the title as given, and
// offer exactly the French captions listed.
TEST(MessageBox, ShortTextKeepsRoomForTheTitleAndFrenchButtons)
{
    struct Case {
        const char *text;
        platform::MsgButtons buttons;
        QStringList captions;
    };
    const Case cases[] = {
        {"N° Compte erroné !", platform::MsgButtons::OK, {"OK"}},
        {"Supprimer ?", platform::MsgButtons::YesNo, {"Oui", "Non"}},
        {"Enregistrer les modifications du relevé avant de quitter la fenêtre ?",
         platform::MsgButtons::YesNoCancel,
         {"Oui", "Non", "Annuler"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QString title = QStringLiteral("Compta Tavrin");
        const auto box = platform::MakeMessageBox(QString::fromUtf8(c.text), c.buttons, title);
        // The box is shown before its width is read, so the width checked is the one it has on
        // screen.
        box->show();
        EXPECT_GE(box->width(), platform::TitleRoom(title));
        EXPECT_EQ(box->windowTitle(), title);
        QStringList captions;
        for (QAbstractButton *b : box->buttons())
            captions << b->text();
        // Both lists are sorted, so the order in which box->buttons() returns the buttons does not
        // matter.
        captions.sort();
        QStringList expected = c.captions;
        expected.sort();
        EXPECT_EQ(captions, expected);
        box->hide();
    }
}

}   // namespace
