// The library as the program meets it: created by class name, one module state for every
// object of the process.
#include "genlib/gen.h"
#include "genlib/gen_state.h"
#include "platform/system/component.h"
#include "platform/system/paths.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(ModuleState, EveryGenObjectSharesIt)
{
    const genlib::ModuleState saved = genlib::moduleState();
    genlib::gen first, second;
    (void)first;
    (void)second;
    genlib::moduleState().InsertMode = true;
    genlib::moduleState().SavedText = QStringLiteral("12.50");
    auto third = platform::CreateObject(QStringLiteral("TAVMorvex.gen"));
    ASSERT_NE(dynamic_cast<genlib::_gen *>(third.get()), nullptr);
    third.reset();   // releasing an object leaves the state alone
    EXPECT_TRUE(genlib::moduleState().InsertMode);
    EXPECT_EQ(genlib::moduleState().SavedText, "12.50");
    genlib::moduleState().InsertMode = saved.InsertMode;
    genlib::moduleState().SavedText = saved.SavedText;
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
