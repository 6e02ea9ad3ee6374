// Component files for the document tests.
#include "DocumentFiles.h"

#include <ZymTestSupport/TestFiles.h>

#include <ZymCoreStr/AStringUtil.h>

namespace ZymTest
{

// Builds the sample component in memory, saves it through a throwaway document and hands back the
// file's bytes; a failed save gives an empty vector.
void FillSample(ZymCore::AuEditDocument& document)
{
    document.OnNewDocument();
    document.m_TypeElementId = 100001;
    document.m_InstanceId = 7;
    document.m_ScriptText = L"width = 10\nname = \"caf\u00e9\"";
}

std::vector<char> SaveSample(const std::wstring& path)
{
    TestEditDocument document;
    FillSample(document);
    if (!document.SaveTo(path))
        return {};
    return ReadFileBytes(ZymCore::AStringUtil::W2Utf8(path));
}

ScopedPrompt::ScopedPrompt() : m_pService(std::make_shared<ZymUITest::ScriptedPromptService>())
{
    ZymCore::AuPromptService::SetService(m_pService);
}

ScopedPrompt::~ScopedPrompt()
{
    // Clears the service instead of restoring an earlier one, so two of these must not overlap.
    ZymCore::AuPromptService::SetService(nullptr);
}

} // namespace ZymTest
