// The view commands the library files when it loads: by name and by number, each of its class, once.
#include "../Command/ANewProceduralElemCommand.h"
#include "../Command/AViewCommands.h"

#include <ZymDataUI/ARegisterCommands.h>
#include <ZymDataUI/TRegisterCommand.h>
#include <ZymDataView/AAlignElementXCommand.h>
#include <ZymDataView/AAlignElementYCommand.h>
#include <ZymDataView/ACameraEditorConstraiedObit.h>
#include <ZymDataView/ACameraEditorPan.h>
#include <ZymDataView/ACameraEditorRotate.h>
#include <ZymDataView/ACameraEditorWalk.h>
#include <ZymDataView/ACameraEditorZoom.h>
#include <ZymDataView/ACameraEditorZoomRect.h>
#include <ZymDataView/AChangeCameraTypeCommand.h>
#include <ZymDataView/ACommandManager.h>
#include <ZymDataView/ACopyEditor.h>
#include <ZymDataView/ADelElementCommand.h>
#include <ZymDataView/AFitCommand.h>
#include <ZymDataView/AMoveEditor.h>
#include <ZymDataView/ARedoCommand.h>
#include <ZymDataView/ARotateEditor.h>
#include <ZymDataView/ASelectByClickCommand.h>
#include <ZymDataView/ASelectByRectCommand.h>
#include <ZymDataView/ASelectCommand.h>
#include <ZymDataView/AUndoCommand.h>
#include <ZymUICore/ACommandIds.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <typeindex>
#include <typeinfo>

namespace ZymUITest
{
namespace
{

using namespace ZymCore;
typedef ACommandIds C;

struct Registered
{
    // A reference, so building the table does not read the string. A copy would read it during
    // static initialisation, possibly before the other source file had constructed it.
    const std::wstring& name;
    int id;
    // A type_info cannot be copied into a table; type_index wraps one and can be compared.
    std::type_index type;
};

// Camera and Element differ in the command base they pass as second argument, and that base is
// part of the type. A move command built on AEditorCommand would therefore fail the class check
// even with the right editor.
template <class E> using Camera = TViewEditorCommand<E, AEditorCommand>;
template <class E> using Element = TViewEditorCommand<E, TElementEditorCommand<0>>;

// What loading the library files: name, number and class of every view command.
const Registered kRegistered[] = {
    {C::NewProceduralElem, 6032, typeid(ANewProceduralElemCommand)},
    {C::Pan, 6003, typeid(Camera<ACameraEditorPan>)},
    {C::ContinuousOrbit, 6002, typeid(Camera<ACameraEditorRotate>)},
    {C::ConstrainedOrbit, 6001, typeid(Camera<ACameraEditorConstraiedObit>)},
    {C::ZoomRealtime, 6004, typeid(Camera<ACameraEditorZoom>)},
    {C::ZoomWindow, 6005, typeid(Camera<ACameraEditorZoomRect>)},
    {C::Walk, 6007, typeid(Camera<ACameraEditorWalk>)},
    {C::Select, 6000, typeid(ASelectCommand)},
    {C::SelectByClick, 6020, typeid(ASelectByClickCommand)},
    {C::SelectByRect, 6021, typeid(ASelectByRectCommand)},
    {C::Fit, 6006, typeid(AFitCommand)},
    {C::FrontView, 6009, typeid(ASetStdViewCommand<1>)},
    {C::BackView, 6010, typeid(ASetStdViewCommand<2>)},
    {C::TopView, 6011, typeid(ASetStdViewCommand<3>)},
    {C::BottomView, 6012, typeid(ASetStdViewCommand<4>)},
    {C::LeftView, 6013, typeid(ASetStdViewCommand<5>)},
    {C::RightView, 6014, typeid(ASetStdViewCommand<6>)},
    {C::ISOView, 6015, typeid(ASetStdViewCommand<7>)},
    {C::SelectFace, 6018, typeid(ASetSelectFilterCommand<1>)},
    {C::SelectEdge, 6017, typeid(ASetSelectFilterCommand<2>)},
    {C::SelectVertex, 6016, typeid(ASetSelectFilterCommand<4>)},
    {C::SelectNode, 6019, typeid(ASetSelectFilterCommand<15>)},
    {C::OrthoView, 6040, typeid(AChangeCameraTypeCommand)},
    {C::VizEdge, 6042, typeid(ASetDisplayStyleCommand<4>)},
    {C::VizFace, 6043, typeid(ASetDisplayStyleCommand<1>)},
    {C::VizMaterial, 6044, typeid(ASetDisplayStyleCommand<16>)},
    {C::VizAnnotation, 6049, typeid(ASetDisplayStyleCommand<32>)},
    {C::ShowWorkplane, 6046, typeid(AShowWorkplaneCommand)},
    {C::Move, 6027, typeid(Element<AMoveEditor>)},
    {C::Rotate, 6028, typeid(Element<ARotateEditor>)},
    {C::Copy, 6031, typeid(Element<ACopyEditor>)},
    {C::Delete, 6022, typeid(ADelElementCommand)},
    {C::AlignX, 6052, typeid(AAlignElementXCommand)},
    {C::AlignY, 6051, typeid(AAlignElementYCommand)},
    {C::Undo, 57643, typeid(AUndoCommand)},
    {C::Redo, 57644, typeid(ARedoCommand)},
};

// Cuts each wide character down to one char, so only ASCII text survives intact. It serves the
// trace messages and no comparison.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

TEST(RegisterCommandsTest, LoadingFilesEachViewCommandByNameAndNumber)
{
    const ACommandManager& manager = ACommandManager::Instance();
    // Counts the rows of the table, not the manager's commands, so a row cannot be dropped or
    // added without changing this number too.
    EXPECT_EQ(sizeof(kRegistered) / sizeof(kRegistered[0]), 36u);
    for (const Registered& entry : kRegistered)
    {
        SCOPED_TRACE(Narrow(entry.name));
        ACommand* command = manager.findCommand(entry.name);
        // Must stop the test on null, because typeid(*command) below would throw. The rows after a
        // missing command are then not checked.
        ASSERT_NE(command, nullptr);
        // The cast picks the lookup by number. Getting the same pointer shows that name and number
        // lead to one object, not to two equal ones.
        EXPECT_EQ(manager.findCommand(static_cast<unsigned int>(entry.id)), command);
        // Applied to the object, typeid gives its dynamic class, and the match is exact: a class
        // derived from the expected one would not pass.
        EXPECT_EQ(std::type_index(typeid(*command)), entry.type);
        EXPECT_EQ(command->GetName(), entry.name);
        EXPECT_EQ(command->GetId(), static_cast<unsigned int>(entry.id));
    }
}

TEST(RegisterCommandsTest, NamesWithoutACommandReachNothing)
{
    // These names have numbers of their own but no command behind them, so both lookups must come
    // back null.
    const std::pair<const std::wstring&, int> unbound[] = {
        {C::Group, C::GroupId},        {C::Ungroup, C::UngroupId}, {C::Paint, C::PaintId},
        {C::Scale, C::ScaleId},        {C::Image, C::ImageId},     {C::Parameters, C::ParametersId},
        {C::RunScript, C::RunScriptId}};
    for (const auto& entry : unbound)
    {
        SCOPED_TRACE(Narrow(entry.first));
        EXPECT_EQ(ACommandManager::Instance().findCommand(entry.first), nullptr);
        EXPECT_EQ(ACommandManager::Instance().findCommand(static_cast<unsigned int>(entry.second)), nullptr);
    }
}

TEST(RegisterCommandsTest, ALaterRegistrationChangesNothing)
{
    // Both maps are copied before the second registration. Held by reference, they would be
    // compared with themselves and the test could not fail.
    const ACommandManager::NameMap names = ACommandManager::Instance().GetCommands();
    const ACommandManager::IdMap ids = ACommandManager::Instance().GetCommandIds();
    ARegisterCommands again;
    EXPECT_EQ(ACommandManager::Instance().GetCommands(), names);
    EXPECT_EQ(ACommandManager::Instance().GetCommandIds(), ids);
}

// In a process of its own: once the manager lost the commands, a new registration does not file them
// again, so it creates no command object at all.
TEST(RegisterCommandsDeathTest, ALaterRegistrationFilesNothingEvenIntoAnEmptyManager)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The statement runs in a child process, so clearing the manager there leaves this process's
    // commands in place for the other tests. In the threadsafe style the child starts the test
    // program afresh, which loads the library and its commands before clear() empties them. The
    // exit code is the only result that comes back: 0 when both maps are still empty after the new
    // registration, 1 otherwise.
    EXPECT_EXIT(
        {
            ACommandManager::Instance().clear();
            ARegisterCommands again;
            std::exit(ACommandManager::Instance().GetCommands().empty() &&
                              ACommandManager::Instance().GetCommandIds().empty()
                          ? 0
                          : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A command whose constructor counts itself, for the registration template.
struct Counted : public ACommand
{
    Counted() { ++made; }
    ~Counted() override { ++deleted; }
    // Static because the registration template creates and deletes the object itself and the test
    // never holds a pointer to it. The counts outlive the object they describe.
    static int made;
    static int deleted;
};
int Counted::made = 0;
int Counted::deleted = 0;

TEST(RegisterCommandsTest, TheTemplateDeletesACommandWhoseNameIsTaken)
{
    // The library has already filed a command under this name, which is what makes it taken.
    ACommand* const first = ACommandManager::Instance().findCommand(C::Pan);
    // The template constructs its command first and finds the name taken afterwards, hence one
    // made and one deleted.
    TRegisterCommand<Counted> taken(C::Pan);
    EXPECT_EQ(Counted::made, 1);
    // Read while the registration object is still in scope, so the rejected command is deleted
    // during registration and not when that object is destroyed.
    EXPECT_EQ(Counted::deleted, 1);
    // The earlier command keeps the name; the newcomer neither replaces nor removes it.
    EXPECT_EQ(ACommandManager::Instance().findCommand(C::Pan), first);
}

} // namespace
} // namespace ZymUITest
