// Fuzz target of the archives that hold a document's text: plain and compressed records inside a
// file archive, and the compressed file.
#include "DataSamples.h"
#include "FuzzSupport.h"

#include <ZymCoreData/Serialize/AArchiveMemory.h>
#include <ZymCoreData/Serialize/AArchiveZip.h>
#include <ZymCoreData/Serialize/AArchiveZipMFC.h>
#include <ZymCoreStr/AFileArchive.h>
#include <ZymCoreStr/AMemFile.h>

using namespace ZymCore;
using namespace ZymFuzz;

namespace
{

const char kBefore[] = "<Before/>";

// Loads into a document that holds something already: an archive that refuses its bytes must say
// false and leave that document as it was. A parse error of a text that came out whole passes.
void Load(AArchive& archive)
{
    ASerializationXML xml(SERIALIZE_LOAD);
    xml.ReadMemory(std::vector<char>(kBefore, kBefore + sizeof(kBefore) - 1));
    bool loaded = false;
    try
    {
        loaded = archive.Load(xml);
    }
    catch (const rapidxml::parse_error&)
    {
        return;
    }
    if (!loaded && Printed(xml) != kBefore)
        ZymFuzz::Fail("a refused archive leaves the document as it was");
}

std::vector<char> SampleDocument()
{
    const std::string text = ObjectDocument(nullptr, *SampleSet(3));
    return std::vector<char>(text.begin(), text.end());
}

} // namespace

void ZymFuzz::WriteSeeds(const std::string& folder)
{
    ASerializationXML xml(SERIALIZE_LOAD);
    xml.ReadMemory(SampleDocument());
    {
        AMemFile file;
        AFileArchive archive(&file, AFileArchive::store);
        AArchiveMemory(archive).Save(xml);
        WriteSeed(folder, "memory", file.GetBytes());
    }
    {
        AMemFile file;
        AFileArchive archive(&file, AFileArchive::store);
        AArchiveZipMFC(archive).Save(xml);
        WriteSeed(folder, "zip-record", file.GetBytes());
    }
    AArchiveZip zip;
    zip.SetFile(ScratchPath("seed.zip"));
    zip.Save(xml);
    WriteSeed(folder, "zip-file", ReadFileBytes(zip.GetFile()));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<char> bytes(data, data + size);
    {
        AMemFile file(bytes);
        AFileArchive archive(&file, AFileArchive::load);
        AArchiveMemory memory(archive);
        Load(memory);
    }
    {
        AMemFile file(bytes);
        AFileArchive archive(&file, AFileArchive::load);
        AArchiveZipMFC zipped(archive);
        Load(zipped);
    }
    AArchiveZip zip;
    zip.SetFile(ZymFuzz::WriteScratch("archive.zip", data, size));
    Load(zip);
    return 0;
}
