// BrepFileFixture: a folder of its own for each B-rep file test, and the refusal a reader owes a bad file.
#pragma once

#include "GeomTestUtil.h"

#include <ZymGeomCore/ABrepTools.h>

#include <ZymCoreStr/AFileUtil.h>
#include <ZymCoreStr/AStringUtil.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace GeomTest
{

namespace fs = std::filesystem;

// Each test writes into a folder of its own, removed afterwards.
class BrepFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern =
            ZymCore::AStringUtil::W2Utf8(ZymCore::AFileUtil::tempDirectory()) + "ZymGeomFile.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_Folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_Folder); }

    std::wstring Path(const std::string& leaf) const
    {
        return ZymCore::AStringUtil::Utf82W((m_Folder / leaf).string());
    }

    static std::string Read(const std::wstring& path)
    {
        std::ifstream in(ZymCore::AStringUtil::W2Utf8(path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Write(const std::wstring& path, const std::string& bytes)
    {
        std::ofstream out(ZymCore::AStringUtil::W2Utf8(path), std::ios::binary);
        out << bytes;
    }
    // The names in the folder, to see that no temporary file is left behind.
    std::vector<std::string> Leaves() const
    {
        std::vector<std::string> leaves;
        for (const auto& entry : fs::directory_iterator(m_Folder))
            leaves.push_back(entry.path().filename().string());
        std::sort(leaves.begin(), leaves.end());
        return leaves;
    }

    fs::path m_Folder;
};

inline ShapePtr Box()
{
    return ZymCore::ABrepTools::MakeBox(AMath::Vector3(1, 2, 3), AMath::Vector3(0, 0, 1),
                                        AMath::Vector3(10, 20, 30));
}

// A reader that must fail: the empty pointer and one error line naming the file.
inline ::testing::AssertionResult RefusesToRead(const std::wstring& path)
{
    LogCapture log;
    const ShapePtr shape = ZymCore::ABrepTools::ReadBrepFile(path, nullptr);
    if (shape)
        return ::testing::AssertionFailure() << "read a shape of kind " << shape->GetShapeType();
    if (log.Messages() !=
            std::vector<std::string>{"Cannot read the B-rep file " + ZymCore::AStringUtil::W2Utf8(path)} ||
        log.Levels() != std::vector<ZymCore::LogLevel>{ZymCore::LOG_ERROR})
        return ::testing::AssertionFailure() << log.Messages().size() << " log lines";
    return ::testing::AssertionSuccess();
}

} // namespace GeomTest
