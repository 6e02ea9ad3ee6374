// ExchangeTestUtil: the exchange plug-ins' test fixture (plug-in loaded, fresh file paths) and their
// shapes and assertions; the kernel's domain assertions come from GeomTestUtil.h.
#pragma once

#include "GeomTestUtil.h"

#include <ZymGeomCore/ABrepFileService.h>
#include <ZymGeomCore/ABrepFileServiceManager.h>
#include <ZymGeomCore/ABrepTools.h>
#include <ZymGeomCore/AFeatureTools.h>

#include <ZymCoreService/ADllManager.h>
#include <ZymTestSupport/TestFiles.h>
#include <ZymTestSupport/TestPlugin.h>

#include <BRepPrimAPI_MakeCylinder.hxx>

#include <functional>
#include <list>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

namespace ExchangeTest
{

using namespace GeomTest;

// One plug-in loaded for each test, whose service is found by name in the process-wide registry.
// LoadFile keeps its answer per path for the life of the service, so every file gets a fresh path.
class ExchangeService : public ::testing::Test
{
protected:
    // The plug-in's id (= module name) and its service's name.
    ExchangeService(const std::wstring& plugin, const std::wstring& service)
        : m_Plugin(plugin), m_Name(service)
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.IsMade());
        ASSERT_NE(ZymTest::RegisterTestPlugin(m_Plugin, ZymCore::AStringUtil::W2Utf8(m_Plugin)), nullptr);
        ASSERT_TRUE(ZymCore::ADllManager::Instance().LoadDll(m_Plugin));
        m_Service = ZymCore::ABrepFileServiceManager::Instance().GetObject(m_Name);
        ASSERT_TRUE(m_Service);
    }
    void TearDown() override { ZymCore::ADllManager::Instance().UnloadDll(m_Plugin); }

    // A path in the test's folder not used before.
    std::wstring FreshPath(const std::string& extension)
    {
        return m_Folder.WFile("file" + std::to_string(++m_Files) + "." + extension);
    }
    std::string Bytes(const std::wstring& path) const
    {
        const std::vector<char> bytes = ZymTest::ReadFileBytes(ZymCore::AStringUtil::W2Utf8(path));
        return std::string(bytes.begin(), bytes.end());
    }
    void Write(const std::wstring& path, const std::string& bytes) const
    {
        ASSERT_TRUE(ZymTest::WriteFileBytes(ZymCore::AStringUtil::W2Utf8(path),
                                            std::vector<char>(bytes.begin(), bytes.end())));
    }
    // Saves the shapes to a fresh path and loads them back from it.
    ShapePtr RoundTrip(const std::list<ShapePtr>& shapes, const std::string& extension)
    {
        const std::wstring path = FreshPath(extension);
        if (!m_Service->SaveFile(shapes, path))
            return ShapePtr();
        return m_Service->LoadFile(path);
    }

    std::wstring m_Plugin, m_Name;
    TempFolder m_Folder;
    std::shared_ptr<ZymCore::ABrepFileService> m_Service;
    int m_Files = 0;
};

// The box 10 x 20 x 30 with a corner at the origin.
inline ShapePtr Box102030()
{
    return BoxBetween(O, AMath::Vector3(10, 20, 30));
}

// A plate of side `side` and thickness 5 with a grid of n x n through-holes of radius 3 at the pitch
// (the first hole `pitch` from the corner), every edge rounded with radius 0.5.
inline ShapePtr FilletedPlate(double side, int n, double pitch)
{
    std::list<ShapePtr> holes;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            holes.push_back(Wrap(
                BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(pitch * (i + 1), pitch * (j + 1), -1), gp::DZ()), 3, 7)
                    .Shape()));
    const ShapePtr plate = ZymCore::ABrepTools::MakeBox(O, Z, AMath::Vector3(side, side, 5));
    const ShapePtr holed = ZymCore::AFeatureTools::Boolean(plate, ZymCore::ABrepTools::MakeCompound(holes),
                                                           ZymCore::BOOLEAN_CUT);
    return holed ? ZymCore::AFeatureTools::Fillet(holed, 0.5) : ShapePtr();
}

// The plate 130 x 130 x 5 with 16 holes.
inline ShapePtr SixteenHolePlate()
{
    return FilletedPlate(130, 4, 26);
}

// A load that must fail: the empty pointer (or, with `nullShape`, a handle holding a null shape)
// and exactly one error line that names the format and the file.
inline ::testing::AssertionResult RefusedToRead(const ShapePtr& shape, const LogCapture& log,
                                                const std::string& format, const std::wstring& path,
                                                bool nullShape = false)
{
    if (nullShape ? !(shape && shape->IsNull()) : static_cast<bool>(shape))
        return ::testing::AssertionFailure() << (shape ? "a handle" : "an empty pointer") << " came back";
    const std::string prefix =
        "Cannot read the " + format + " file " + ZymCore::AStringUtil::W2Utf8(path) + ": ";
    if (log.Messages().size() != 1 || log.Messages()[0].compare(0, prefix.size(), prefix) != 0 ||
        log.Levels() != std::vector<ZymCore::LogLevel>{ZymCore::LOG_ERROR})
    {
        auto failure = ::testing::AssertionFailure() << log.Messages().size() << " log lines:";
        for (const std::string& m : log.Messages())
            failure << "\n  " << m;
        return failure;
    }
    return ::testing::AssertionSuccess() << log.Messages()[0];
}

// A save that must fail: false and exactly one critical line that names the format and the file.
inline ::testing::AssertionResult RefusedToWrite(bool saved, const LogCapture& log, const std::string& format,
                                                 const std::wstring& path)
{
    if (saved)
        return ::testing::AssertionFailure() << "the save reported success";
    const std::string prefix =
        "Cannot write the " + format + " file " + ZymCore::AStringUtil::W2Utf8(path) + ": ";
    if (log.Messages().empty() || log.Messages().back().compare(0, prefix.size(), prefix) != 0 ||
        log.Levels().back() != ZymCore::LOG_CRITICAL)
    {
        auto failure = ::testing::AssertionFailure() << log.Messages().size() << " log lines:";
        for (const std::string& m : log.Messages())
            failure << "\n  " << m;
        return failure;
    }
    return ::testing::AssertionSuccess();
}

// A service that reads nothing, standing in for another plug-in's service of the same name.
class StandInService : public ZymCore::ABrepFileService
{
public:
    explicit StandInService(const std::wstring& name) { SetName(name); }

protected:
    ShapePtr doLoadFile(const std::wstring&) override { return ShapePtr(); }
};

// The loaded plug-in `plugin` files its service under `name` with that title and filter; loaded
// while another service holds the name, it leaves that one filed, and its unload does not remove
// it; loaded again on a free name, it files a service again.
inline void ExpectRegistration(const std::wstring& plugin, const std::wstring& name,
                               const std::wstring& filter)
{
    using namespace ZymCore;
    ABrepFileServiceManager& registry = ABrepFileServiceManager::Instance();
    ADllManager& manager = ADllManager::Instance();
    const std::shared_ptr<ABrepFileService> filed = registry.GetObject(name);
    ASSERT_TRUE(filed);
    EXPECT_EQ(filed->GetName(), name);
    EXPECT_EQ(filed->GetTitle(), name);
    EXPECT_EQ(filed->GetFileFilter(), filter);

    ASSERT_TRUE(manager.UnloadDll(plugin));
    EXPECT_FALSE(registry.GetObject(name));
    const auto standIn = std::make_shared<StandInService>(name);
    ASSERT_TRUE(registry.AddObject(standIn));
    ASSERT_TRUE(manager.LoadDll(plugin));
    EXPECT_EQ(registry.GetObject(name), standIn);
    ASSERT_TRUE(manager.UnloadDll(plugin));
    EXPECT_EQ(registry.GetObject(name), standIn);

    registry.RemoveObject(name);
    ASSERT_TRUE(manager.LoadDll(plugin));
    const std::shared_ptr<ABrepFileService> again = registry.GetObject(name);
    ASSERT_TRUE(again);
    EXPECT_NE(again, filed);
    EXPECT_EQ(again->GetFileFilter(), filter);
}

// One shape of the round trips, made afresh for each case.
struct ShapeCase
{
    const char* name;
    std::function<ShapePtr()> make;
};

inline std::ostream& operator<<(std::ostream& out, const ShapeCase& c)
{
    return out << c.name;
}

// The round-trip shapes: the box 10 x 20 x 30 and the filleted plate with 16 holes.
inline std::vector<ShapeCase> RoundTripShapes()
{
    return {{"Box", Box102030}, {"FilletedPlate", SixteenHolePlate}};
}

// The shape read back encloses the source's volume within 1e-6 of it and has its box within 1e-3.
inline ::testing::AssertionResult KeepsVolumeAndBox(const ShapePtr& back, const ShapePtr& source)
{
    if (!back || back->IsNull())
        return ::testing::AssertionFailure() << "no shape came back";
    const double volume = VolumeOf(source);
    const ::testing::AssertionResult sameVolume = HasVolume(back, volume, 1e-6 * volume);
    if (!sameVolume)
        return sameVolume;
    const AMath::AxisAlignedBox box = source->GetBBox();
    return HasBox(back, box.getMinimum(), box.getMaximum(), 1e-3);
}

} // namespace ExchangeTest
