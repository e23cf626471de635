// Access keys read as the user sees them: a label's caption with its "&" shows whole with the key
// underlined, as a Qt label with a buddy shows it, and the text check measures captions so.
#include "platform/forms/buttons.h"
#include "platform/forms/labels.h"
#include "support/text_fit.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

QImage Rendered(QWidget &w)
{
    QImage image(w.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// A label of exactly the width its caption needs as it reads, with the Qt label of reference.
struct LabelPair {
    QWidget window;
    QLineEdit box{&window};
    platform::Label ours{QString(), &window};
    QLabel reference{&window};

    LabelPair(const QString &caption, bool buddy)
    {
        const QSize need = reference.fontMetrics().size(Qt::TextShowMnemonic, caption);
        for (QLabel *l : {static_cast<QLabel *>(&ours), &reference})
            l->setGeometry(QRect(QPoint(0, 0), need));
        reference.setText(caption);
        reference.setBuddy(&box);
        if (buddy)
            ours.SetBuddy(&box);
        ours.SetCaption(caption);
        window.resize(200, 40);
        window.show();
    }
};

}   // namespace

TEST(AccessKeys, ALabelReadsWholeWithItsKeyUnderlinedAsAQtLabelWithABuddy)
{
    for (const bool buddy : {true, false}) {
        SCOPED_TRACE(buddy ? "with a buddy" : "without a buddy");
        LabelPair pair(QStringLiteral("&Mot de passe:"), buddy);
        EXPECT_FALSE(pair.ours.Shortened());
        EXPECT_EQ(pair.ours.toolTip(), QString());
        EXPECT_EQ(Rendered(pair.ours), Rendered(pair.reference));
        EXPECT_EQ(testsupport::TextsThatDoNotFit(&pair.window), QStringList());

        // One pixel short: shortened as it reads, whole in the tooltip without the mark; the
        // check lets only the user's own text show so.
        pair.ours.resize(pair.ours.width() - 1, pair.ours.height());
        EXPECT_TRUE(pair.ours.Shortened());
        EXPECT_EQ(pair.ours.toolTip(), QStringLiteral("Mot de passe:"));
        EXPECT_EQ(testsupport::TextsThatDoNotFit(&pair.window).size(), 1);
        pair.ours.SetUserText(true);
        EXPECT_EQ(testsupport::TextsThatDoNotFit(&pair.window), QStringList());
    }
    EXPECT_EQ(platform::WithoutAccessKeys(QStringLiteral("R&&D &Fichier &")),
              QStringLiteral("R&D Fichier &"));
}

TEST(AccessKeys, TheTextCheckMeasuresCaptionsAsTheyRead)
{
    struct Case {
        const char *caption;
        int extra;   // pixels beyond the width the caption needs as it reads
        bool fits;
    };
    const Case cases[] = {
        {"&Imprimer", 0, true},
        {"R&&D", 0, true},
        {"&Imprimer", -1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        QWidget window;
        window.resize(400, 200);
        const QString caption = QString::fromUtf8(c.caption);
        auto *button = new platform::CommandButton(caption, &window);
        const QFontMetrics m(button->font());
        const int reads = m.size(Qt::TextShowMnemonic, caption).width();
        button->setGeometry(0, 0, reads + 4 + c.extra, 40);   // the button's 2-pixel frame
        auto *frame = new platform::Frame(caption, &window);
        frame->setGeometry(0, 50, reads + 2 * m.averageCharWidth() + c.extra, 60);
        window.show();
        EXPECT_EQ(testsupport::TextsThatDoNotFit(&window).size(), c.fits ? 0 : 2)
            << testsupport::TextsThatDoNotFit(&window).join(QLatin1Char('\n')).toStdString();
    }
}
