// Tests of the B-rep mesh file service: title and filter taken from the B-rep service of its name, STEP
// files read as display entities through a test STEP service, and loads that give nothing.
#include "VizGeomTestUtil.h"

#include <ZymGeomCore/ABrepFileService.h>
#include <ZymGeomCore/ABrepFileServiceManager.h>
#include <ZymGeomCore/ABrepTools.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymGeomCore/ATopoShapeImpl.h>
#include <ZymTestSupport/LogCapture.h>
#include <ZymTestSupport/TempFolder.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymVizGeom/AMeshFileServiceBrep.h>

#include <IFSelect_ReturnStatus.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>

#include <memory>
#include <string>
#include <vector>

using namespace ZymCore;
using namespace VizGeomTest;

namespace
{

// Registers a STEP-reading B-rep service with the manager before each test and removes it
// afterwards, so that a mesh service constructed with the name TestStep finds it. A load then runs
// from the mesh service to doLoadFile, which gives a kernel shape or an empty pointer, and on to
// the conversion into a display entity. The tests follow that path with a good file, with one the
// reader refuses, and with a name no service has.
std::vector<char> Bytes(const std::string& text)
{
    return std::vector<char>(text.begin(), text.end());
}

// A STEP reader filed under a name of the test's own, as a format plug-in files its service.
class TestStepService : public ABrepFileService
{
public:
    TestStepService()
    {
        // The name is the key: TearDown removes the service by it, and the mesh service finds it
        // by it.
        SetName(L"TestStep");
        SetTitle(L"Test STEP");
        SetFileFilter(L"STEP Files (*.stp;*.step)|*.stp;*.step||");
    }

protected:
    std::shared_ptr<ATopoShape> doLoadFile(const std::wstring& path) override
    {
        STEPControl_Reader reader;
        // The order matters: ReadFile parses the file and TransferRoots then translates its roots
        // into shapes, so the second runs only when the first succeeded. Zero roots translated
        // counts as a failed load.
        if (reader.ReadFile(AStringUtil::W2Utf8(path).c_str()) != IFSelect_RetDone ||
            reader.TransferRoots() == 0)
            return nullptr;
        auto shape = std::make_shared<ATopoShape>();
        // OneShape gives a single root as it is and several as one compound, so one ATopoShape is
        // enough for any file.
        ATopoShapeImpl::SetShape(shape.get(), reader.OneShape());
        return shape;
    }
};

class MeshFileServiceBrep : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body.
        ASSERT_TRUE(ABrepFileServiceManager::Instance().AddObject(std::make_shared<TestStepService>()));
    }
    // The manager outlives the fixture, so a service left in it would still be there when the next
    // test's SetUp adds its own.
    void TearDown() override { ABrepFileServiceManager::Instance().RemoveObject(L"TestStep"); }

    // GoogleTest makes a new fixture object for each test, so the two tests that write box.step do
    // not share a folder.
    ZymTest::TempFolder m_Folder;
};

TEST_F(MeshFileServiceBrep, TakesTitleAndFilterFromTheBrepServiceOfItsName)
{
    const AMeshFileServiceBrep step(L"TestStep");
    EXPECT_EQ(L"TestStep", step.GetName());
    EXPECT_EQ(L"Test STEP", step.GetTitle());
    EXPECT_EQ(L"STEP Files (*.stp;*.step)|*.stp;*.step||", step.GetFileFilter());

    // An unknown name is no error at construction: the name is kept, title and filter stay empty.
    const AMeshFileServiceBrep none(L"NoSuchFormat");
    EXPECT_EQ(L"NoSuchFormat", none.GetName());
    EXPECT_TRUE(none.GetTitle().empty());
    EXPECT_TRUE(none.GetFileFilter().empty());
}

TEST_F(MeshFileServiceBrep, ReadsAStepFileAsATopologyEntity)
{
    const std::string path = m_Folder.File("box.step");
    STEPControl_Writer writer;
    const auto box =
        ABrepTools::MakeBox(AMath::Vector3::ZERO, AMath::Vector3::UNIT_Z, AMath::Vector3(1, 2, 3));
    // Transfer fills the writer's model and Write puts that model in the file, so they must run in
    // this order.
    ASSERT_EQ(IFSelect_RetDone, writer.Transfer(ATopoShapeImpl::GetShape(box.get()), STEPControl_AsIs));
    ASSERT_EQ(IFSelect_RetDone, writer.Write(path.c_str()));

    AMeshFileServiceBrep service(L"TestStep");
    const std::shared_ptr<ATopoEntity> entity = AsTopo(service.LoadFile(m_Folder.WFile("box.step")));
    ASSERT_TRUE(entity);
    EXPECT_EQ(Range(6), TagsOf(entity->GetFaces()));
    EXPECT_EQ(Range(12), TagsOf(entity->GetEdges()));
}

TEST_F(MeshFileServiceBrep, AFileTheServiceCannotReadGivesNothing)
{
    ZymTest::WriteFileBytes(m_Folder.File("broken.step"), Bytes("ISO-10303-21;\nnot a step file\n"));
    AMeshFileServiceBrep service(L"TestStep");
    ZymTest::LogCapture log;
    // The reader's refusal comes back as an empty shape, and the message expected is the
    // converter's, which shows that the load got that far.
    EXPECT_TRUE(
        ZymTest::FailedWith(!service.LoadFile(m_Folder.WFile("broken.step")), log, {"Null TopoShape!"}));
}

TEST_F(MeshFileServiceBrep, WithoutABrepServiceOfItsNameEveryLoadGivesNothingSilently)
{
    // The file exists, so the empty result cannot be put down to a missing one.
    ZymTest::WriteFileBytes(m_Folder.File("box.step"), Bytes("ISO-10303-21;\n"));
    AMeshFileServiceBrep service(L"NoSuchFormat");
    ZymTest::LogCapture log;
    EXPECT_FALSE(service.LoadFile(m_Folder.WFile("box.step")));
    // Silence shows that the converter was not reached with an empty shape, as it would have
    // logged "Null TopoShape!".
    EXPECT_TRUE(log.Messages().empty());
}

} // namespace
