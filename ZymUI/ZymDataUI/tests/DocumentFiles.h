// Component files for the document tests: a saved sample and the scripted prompt around each test.
#pragma once

#include <ZymDataUI/AuEditDocument.h>

#include <UICoreTestUtil.h>

#include <memory>
#include <string>
#include <vector>

namespace ZymTest
{

// A test document whose save and open can be called directly, without a doc manager.
class TestEditDocument : public ZymCore::AuEditDocument
{
public:
    bool SaveTo(const std::wstring& path) { return OnSaveDocument(path); }
    bool OpenFrom(const std::wstring& path) { return OnOpenDocument(path); }
};

// The sample component: a new document (one database view) with type element 100001, instance 7 and
// a two-line script with a non-ASCII character.
void FillSample(ZymCore::AuEditDocument& document);

// The bytes of the sample saved to `path`.
std::vector<char> SaveSample(const std::wstring& path);

// Registers a scripted prompt service for the test's lifetime and removes it afterwards.
class ScopedPrompt
{
public:
    ScopedPrompt();
    ~ScopedPrompt();
    ZymUITest::ScriptedPromptService& operator*() { return *m_pService; }
    ZymUITest::ScriptedPromptService* operator->() { return m_pService.get(); }

private:
    std::shared_ptr<ZymUITest::ScriptedPromptService> m_pService;
};

} // namespace ZymTest
