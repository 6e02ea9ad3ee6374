// What the untrusted suites that watch the process heap share: the most it grew by while a watch lived
// (its size in use read as the sandbox reads it), an element whose parameters hold the text parameter
// "Name", and a run's first error.
#pragma once

#include "src/AProcessHeap.h"

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymDataCore/AElementScriptContext.h>
#include <ZymDataCore/AReturnShapes.h>
#include <ZymCoreService/ALogEvent.h>
#include <ZymTestSupport/LogCapture.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

namespace ScriptLuaTest
{

constexpr std::size_t MiB = std::size_t(1) << 20;

// The most the process heap grew by, above where it stood at the start, while the watch lived. A
// sample walks the allocator's lists of free blocks and holds its lock meanwhile, which a heap of many
// free blocks makes long: the next sample waits twenty times as long as this one took, so that
// the watch does not slow the run it watches.
class PeakHeap
{
public:
    PeakHeap() : m_Start(ZymCore::ProcessHeapInUse()), m_Peak(m_Start)
    {
        m_Sampler = std::thread(
            [this]
            {
                while (!m_Done.load())
                {
                    const auto before = std::chrono::steady_clock::now();
                    m_Peak = std::max(m_Peak.load(), ZymCore::ProcessHeapInUse());
                    const auto took = std::chrono::steady_clock::now() - before;
                    std::this_thread::sleep_for(std::max<std::chrono::steady_clock::duration>(
                        std::chrono::milliseconds(2), took * 20));
                }
            });
    }
    ~PeakHeap() { Stop(); }

    std::size_t Growth()
    {
        Stop();
        return m_Peak > m_Start ? m_Peak - m_Start : 0;
    }

private:
    void Stop()
    {
        m_Done = true;
        if (m_Sampler.joinable())
            m_Sampler.join();
    }

    const std::size_t m_Start;
    std::atomic<std::size_t> m_Peak;
    std::atomic<bool> m_Done{false};
    std::thread m_Sampler;
};

// An element whose parameters hold the text parameter "Name".
inline std::shared_ptr<ZymCore::AElementScriptContext> Element()
{
    auto context = std::make_shared<ZymCore::AElementScriptContext>();
    context->m_pReturnShapes = std::make_shared<ZymCore::AReturnShapes>();
    context->m_pParameterSet = std::make_shared<ZymCore::AParameterItemSet>();
    ZymCore::AParameterItemSet::AddParameterValue<
        ZymCore::AGenericValueT<std::wstring, ZymCore::AdStringTrait>>(*context->m_pParameterSet, L"Name",
                                                                       L"part");
    return context;
}

const char* const kDropped = "Script globals dropped before this run: earlier scripts kept ";

// The first level-2 line of the capture but the one that says what earlier runs kept was dropped;
// empty when none.
inline std::string FirstError(const ZymTest::LogCapture& log)
{
    for (std::size_t i = 0; i < log.Messages().size(); ++i)
        if (log.Levels()[i] == ZymCore::LOG_ERROR && log.Messages()[i].find(kDropped) != 0)
            return log.Messages()[i];
    return std::string();
}

} // namespace ScriptLuaTest
