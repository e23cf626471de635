// The library as the program meets it: created by class name, one module state for every
// object of the process.
#include "genlib/gen.h"
#include "genlib/gen_state.h"
#include "platform/forms/textbox.h"
#include "platform/system/component.h"
#include "platform/system/paths.h"

#include <QDir>
#include <gtest/gtest.h>

// An object made by class name is loaded from the component's file at run time: it must still
// meet the one module state of the process, not a copy of its own. The insert flag set here
// decides how its keystroke engine types into a box.
TEST(ModuleState, AnObjectMadeByClassNameSharesIt)
{
    const genlib::ModuleState saved = genlib::moduleState();
    auto object = platform::CreateObject(QStringLiteral("TAVMorvex.gen"));
    auto *lib = dynamic_cast<genlib::_gen *>(object.get());
    ASSERT_NE(lib, nullptr);
    platform::TextBox box;
    const auto typeQ = [&] {
        box.SetText(QStringLiteral("xyz"));
        box.SetSelStart(0);
        box.SetSelLength(0);
        QVariant none;
        QString format = QStringLiteral("m"), method = QStringLiteral("KP");
        short key = 'q', length = 10, decimals = 0;
        lib->gestext(box, none, none, format, method, key, length, decimals);
        return box.SelLength();
    };
    // Overwriting selects the character the next key will replace; inserting selects nothing.
    genlib::moduleState().InsertMode = true;
    EXPECT_EQ(typeQ(), 0);
    genlib::moduleState().InsertMode = false;
    EXPECT_EQ(typeQ(), 1);
    genlib::moduleState() = saved;
}

TEST(Component, CreateObjectLoadsTheLibraryByClassName)
{
    for (const char *name : {"TAVMorvex.gen", "tavmorvex.GEN"}) {
        auto object = platform::CreateObject(QString::fromLatin1(name));
        auto *lib = dynamic_cast<genlib::_gen *>(object.get());
        ASSERT_NE(lib, nullptr) << name;
        QVariant date = QDate(2012, 3, 5);
        EXPECT_EQ(lib->dtoc(date), "05/03/2012");
    }
}

TEST(Component, ALibraryThatDoesNotKnowTheClassCannotCreateIt)
{
    const QString other = QStringLiteral("Tavrin.UnknownClass");
    platform::SetComponentLibrary(other,
                                  QDir(platform::LibraryFolder()).filePath("libtavmorvex.so"));
    EXPECT_THROW(platform::CreateObject(other), platform::CannotCreateObject);
}
