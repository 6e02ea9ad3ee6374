// ASerializationXML: printing, saving, loading and parsing of one XML document.
#include <ZymCoreData/Serialize/ASerializationXML.h>

#include <ZymCoreStr/AFile.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymCoreService/ALog.h>
#include "Serialize/ArchiveRecord.h"

#include <rapidxml/rapidxml_print.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iterator>
#include <utility>

namespace ZymCore
{

namespace
{

// AFile moves at most this many bytes in one call.
const std::size_t kFileChunk = std::size_t(1) << 30;

// Why a file did not open for reading, from the error the open left.
AFileException::Cause OpenFailure(int error)
{
    switch (error)
    {
    case ENOENT:
    case ENOTDIR:
        return AFileException::fileNotFound;
    case EACCES:
    case EPERM:
        return AFileException::accessDenied;
    default:
        return AFileException::genericException;
    }
}

} // namespace

ASerializationXML::ASerializationXML(int type) : m_pDoc(new XmlDocument())
{
    if (type != SERIALIZE_SAVE)
        return;
    rapidxml::xml_node<char>* declaration = m_pDoc->allocate_node(rapidxml::node_declaration);
    declaration->append_attribute(
        m_pDoc->allocate_attribute(m_pDoc->PoolString("Version"), m_pDoc->PoolString("1.0")));
    declaration->append_attribute(
        m_pDoc->allocate_attribute(m_pDoc->PoolString("encoding"), m_pDoc->PoolString("utf-8")));
    m_pDoc->append_node(declaration);
    m_pDoc->AddPrintedSize(40);
}

ASerializationXML::~ASerializationXML() {}

void ASerializationXML::WriteMemory(std::vector<char>& out)
{
    // Text that needs escaping prints longer than the hint; an eighth more covers the usual share.
    const std::size_t hint = m_pDoc->PrintedSizeHint();
    out.reserve(out.size() + hint + hint / 8);
    rapidxml::print(std::back_inserter(out), *m_pDoc, rapidxml::print_no_indenting);
}

bool ASerializationXML::Save(const std::wstring& path)
{
    std::vector<char> text;
    WriteMemory(text);
    if (text.empty())
        return false;
    AFile file;
    file.Open(path, AFile::modeCreate | AFile::modeWrite);
    for (std::size_t done = 0; done < text.size();)
    {
        const std::size_t count = std::min(kFileChunk, text.size() - done);
        file.Write(text.data() + done, static_cast<unsigned>(count));
        done += count;
    }
    file.Close();
    return true;
}

bool ASerializationXML::Load(const std::wstring& path)
{
    AFile file;
    if (!file.Open(path, AFile::modeRead))
    {
        throw AFileException(OpenFailure(errno), path,
                             "Cannot open " + AStringUtil::W2Utf8(path) + " as a regular file");
    }
    const uint64_t length = file.GetLength();
    if (length > static_cast<uint64_t>(ArchiveRecord::MaxTextLength))
    {
        ArchiveRecord::ReportLoad(path, L"the file of " + std::to_wstring(length) +
                                            L" bytes exceeds the largest of " +
                                            std::to_wstring(ArchiveRecord::MaxTextLength));
        return false;
    }
    // The whole length, never its low 32 bits: a file is read completely or not at all.
    std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
    std::size_t done = 0;
    while (done < length)
    {
        const std::size_t count = std::min(kFileChunk, static_cast<std::size_t>(length) - done);
        const unsigned read = file.Read(text.data() + done, static_cast<unsigned>(count));
        done += read;
        if (read < count)
            break;
    }
    file.Close();
    // A file that shrank since its length was taken ends at the bytes actually read.
    text.resize(done + 1);
    text[done] = '\0';
    m_Buffer = std::move(text);
    Parse();
    return true;
}

void ASerializationXML::ReadMemory(const std::vector<char>& text)
{
    ReadMemory(std::vector<char>(text));
}

void ASerializationXML::ReadMemory(std::vector<char>&& text)
{
    m_Buffer = std::move(text);
    // The parser stops only at a NUL; a buffer without one would be read past its end.
    if (m_Buffer.empty() || m_Buffer.back() != '\0')
        m_Buffer.push_back('\0');
    Parse();
}

namespace
{

// Parse flags of our own: the parser's defaults without data nodes (readers take an element's
// text from the element itself), plus a bit the parser never tests, so that the element step below
// replaces the default one only for our documents.
const int kParseFlags = rapidxml::parse_no_data_nodes | 0x40000000;

} // namespace

} // namespace ZymCore

// The parser's element step with the nesting limit counted as it descends: an element with content
// deeper than the limit fails before the recursion goes on, so the stack stays bounded.
namespace rapidxml
{
template <> template <> xml_node<char>* xml_document<char>::parse_element<ZymCore::kParseFlags>(char*& text)
{
    const int Flags = ZymCore::kParseFlags;
    char* const open = text - 1;
    xml_node<char>* element = this->allocate_node(node_element);
    char* name = text;
    skip<node_name_pred, Flags>(text);
    if (text == name)
        throw parse_error("expected element name", text);
    element->name(name, text - name);
    skip<whitespace_pred, Flags>(text);
    parse_node_attributes<Flags>(text, element);
    if (*text == '>')
    {
        ++text;
        // Only our documents parse with these flags.
        std::size_t& depth = static_cast<ZymCore::XmlDocument*>(this)->m_ParseDepth;
        if (++depth > ZymCore::ASerializationXML::MaxNestingDepth)
            throw parse_error("elements nested too deeply", open);
        parse_node_contents<Flags>(text, element);
        --depth;
    }
    else if (*text == '/')
    {
        ++text;
        if (*text != '>')
            throw parse_error("expected >", text);
        ++text;
    }
    else
        throw parse_error("expected >", text);
    element->name()[element->name_size()] = '\0';
    return element;
}
} // namespace rapidxml

namespace ZymCore
{

void ASerializationXML::Parse()
{
    // Nodes of an earlier parse point into the earlier buffer: detach them before anything fails.
    m_pDoc->remove_all_nodes();
    m_pDoc->remove_all_attributes();
    m_pDoc->m_PrintedSizeHint = m_Buffer.size();
    try
    {
        m_pDoc->m_ParseDepth = 0;
        m_pDoc->parse<kParseFlags>(m_Buffer.data());
    }
    catch (const rapidxml::parse_error& error)
    {
        TSingleton<ALog>::Instance().Output(std::string(error.what()));
        throw rapidxml::parse_error(error);
    }
}

} // namespace ZymCore
