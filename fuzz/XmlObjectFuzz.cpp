// Fuzz target of the XML object form: any registered class and a parameter set read from a document,
// saved again, and read back to the same text.
#include "DataSamples.h"
#include "FuzzSupport.h"

#include <ZymCoreData/Serialize/AIStreamXML.h>

using namespace ZymCore;
using namespace ZymFuzz;

namespace
{

struct Objects
{
    std::shared_ptr<AObject> object; // of the class the document names
    AParameterItemSet set;
};

// False when the text does not parse or has no root; what does parse is read without conditions.
bool ReadDocument(const std::vector<char>& text, Objects& objects)
{
    ASerializationXML xml(SERIALIZE_LOAD);
    try
    {
        xml.ReadMemory(text);
    }
    catch (const rapidxml::parse_error&)
    {
        return false;
    }
    AIStreamXML in(xml);
    if (!in.Initialize(L"Root"))
        return false;
    SerializePointer(in, L"Object", &objects.object);
    SerializePointer(in, L"Parameters", &objects.set);
    in.Pop();
    return true;
}

} // namespace

void ZymFuzz::WriteSeeds(const std::string& folder)
{
    const std::shared_ptr<AParameterItemSet> set = SampleSet();
    const AParameterItemSet empty;
    WriteSeed(folder, "set", ObjectDocument(nullptr, *set));
    AScriptContent script;
    script.m_Language = L"Lua";
    script.m_Content = L"local box = 1\nreturn box < 2 and \"ok\"";
    WriteSeed(folder, "script", ObjectDocument(&script, empty));
    WriteSeed(folder, "item", ObjectDocument(set->begin()->second.get(), empty));
    int index = 0;
    for (const std::shared_ptr<AValue>& value : SampleValues())
        WriteSeed(folder, "value" + std::to_string(index++), ObjectDocument(value.get(), empty));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Objects read;
    if (!ReadDocument(std::vector<char>(data, data + size), read))
        return 0;
    // What was read saves as a document that reads back to the same objects.
    const std::string saved = ObjectDocument(read.object.get(), read.set);
    Objects reread;
    if (!ReadDocument(std::vector<char>(saved.begin(), saved.end()), reread))
        ZymFuzz::Fail("a saved document reads back");
    if (ObjectDocument(reread.object.get(), reread.set) != saved)
        ZymFuzz::Fail("a saved document reads back to the same objects");
    return 0;
}
