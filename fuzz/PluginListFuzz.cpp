// Fuzz target of the plug-in list parser: any bytes give whole records with names of two or more
// characters, every one of them offered to the library check.
#include "FuzzSupport.h"

#include <ZymUICore/ASplashDlgLoader.h>

#include <string>

using ZymCore::APluginRecord;
using ZymCore::ASplashDlgLoader;

void ZymFuzz::WriteSeeds(const std::string& folder)
{
    WriteSeed(folder, "two",
              std::string("ZymGeomIges\nZymGeomIges.dll\nIGES files\n\n"
                          "ZymViz3DS\nZymViz3DS.dll\n3DS scenes\n"));
    WriteSeed(folder, "crlf",
              std::string("\xEF\xBB\xBFid\r\n\r\nfile.dll\r\nName \xC3\xA9\r\nid2\r\nx.dll\r\n"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::size_t offered = 0;
    // Every other library is said to exist, so both outcomes of the check are taken.
    const auto records = ASplashDlgLoader::ParsePluginList(bytes,
                                                           [&](const std::wstring&)
                                                           {
                                                               ++offered;
                                                               return offered % 2 == 1;
                                                           });
    if (records.size() > offered)
        ZymFuzz::Fail("only records whose library exists are taken");
    for (const APluginRecord& record : records)
    {
        if (record.m_Name.size() < 2 || record.m_Id.empty() || record.m_File.empty())
            ZymFuzz::Fail("a taken record has an id, a file and a name of two or more characters");
        for (const std::wstring* field : {&record.m_Id, &record.m_File, &record.m_Name})
        {
            if (field->find(L'\n') != std::wstring::npos)
                ZymFuzz::Fail("no field holds a line feed");
        }
    }
    return 0;
}
