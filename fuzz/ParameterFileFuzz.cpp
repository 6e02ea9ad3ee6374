// Fuzz target of parameter-set files: damaged files as they are, and any document text packed the
// way a valid file packs it.
#include "DataSamples.h"
#include "FuzzSupport.h"

#include <ZymCoreData/Serialize/AParameterItemSetSerializer.h>
#include <ZymCoreZip/ACompress.h>

using namespace ZymCore;
using namespace ZymFuzz;

namespace
{

std::string TextOf(const AParameterItemSet& set)
{
    return ObjectDocument(nullptr, set);
}

// The record of a valid file around any text: its length, the packed length, the packed text.
std::vector<char> Packed(const uint8_t* data, size_t size)
{
    std::vector<char> packed;
    if (!ACompress::Compress(std::vector<char>(data, data + size), packed))
        return {};
    std::vector<char> record(8);
    const uint32_t lengths[2] = {static_cast<uint32_t>(size), static_cast<uint32_t>(packed.size())};
    for (int i = 0; i < 8; ++i)
        record[i] = static_cast<char>(lengths[i / 4] >> (8 * (i % 4)));
    record.insert(record.end(), packed.begin(), packed.end());
    return record;
}

// A file that loads replaces the set, and the set saves to a file that loads back the same; any
// other file leaves the set as it was, or empties it when the document is not a parameter set.
void LoadFile(const std::wstring& path)
{
    const AParameterItemSetSerializer serializer;
    std::shared_ptr<AParameterItemSet> set = SampleSet(1);
    const std::string before = TextOf(*set);
    bool loaded = false;
    try
    {
        loaded = serializer.Load(path, set);
    }
    catch (const rapidxml::parse_error&)
    {
        if (TextOf(*set) != before)
            ZymFuzz::Fail("a document that does not parse leaves the set");
        return;
    }
    if (!loaded)
    {
        if (TextOf(*set) != before && set->GetSize() != 0)
            ZymFuzz::Fail("a refused file leaves the set, or empties it");
        return;
    }
    const std::wstring copy = ZymFuzz::ScratchPath("saved.zparam");
    if (!serializer.Save(copy, set))
        ZymFuzz::Fail("a loaded set saves");
    auto reread = std::make_shared<AParameterItemSet>();
    if (!serializer.Load(copy, reread))
        ZymFuzz::Fail("a saved set loads");
    if (TextOf(*reread) != TextOf(*set))
        ZymFuzz::Fail("a saved set loads back the same");
}

} // namespace

void ZymFuzz::WriteSeeds(const std::string& folder)
{
    const std::wstring path = ScratchPath("seed.zparam");
    AParameterItemSetSerializer().Save(path, SampleSet());
    WriteSeed(folder, "full.zparam", ReadFileBytes(path));
    AParameterItemSetSerializer().Save(path, SampleSet(3));
    WriteSeed(folder, "small.zparam", ReadFileBytes(path));
    // A document as text, for the packing half of the target.
    std::string text = TextOf(*SampleSet(3));
    const std::string from = "<Root>", to = "<Zymora version=\"2.0\">";
    text.replace(text.find(from), from.size(), to);
    text.replace(text.rfind("</Root>"), 7, "</Zymora>");
    WriteSeed(folder, "set.xml", text);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LoadFile(ZymFuzz::WriteScratch("input.zparam", data, size));
    const std::vector<char> packed = Packed(data, size);
    LoadFile(ZymFuzz::WriteScratch("packed.zparam", reinterpret_cast<const uint8_t*>(packed.data()),
                                   packed.size()));
    return 0;
}
