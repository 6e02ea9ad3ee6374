// Fuzz target of the XML document: parsing, walking every element through the input stream, and
// printing what parsed.
#include "DataSamples.h"
#include "FuzzSupport.h"

#include <ZymCoreData/Serialize/AIStreamXML.h>
#include <ZymCoreStr/AStringUtil.h>

#include <set>

using namespace ZymCore;
using namespace ZymFuzz;

namespace
{

typedef rapidxml::xml_node<char> Node;

std::string NameOf(const Node* node)
{
    return std::string(node->name(), node->name_size());
}

const Node* NextNamed(const Node* node, const std::string& name)
{
    for (const Node* sibling = node->next_sibling(); sibling; sibling = sibling->next_sibling())
    {
        if (sibling->type() == rapidxml::node_element && NameOf(sibling) == name)
            return sibling;
    }
    return nullptr;
}

// Names that survive the wide round trip of the stream interface; others cannot be asked for.
bool Addressable(const std::string& name)
{
    return AStringUtil::W2Utf8(AStringUtil::Utf82W(name)) == name;
}

// Visits every child element of the stream's current element as a reader would: by name, through
// Push and Next, reading its text and attributes.
void Walk(AIStreamXML& in, const Node* parent)
{
    std::set<std::string> visited;
    for (const Node* child = parent->first_node(); child; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string name = NameOf(child);
        if (!visited.insert(name).second || !Addressable(name))
            continue;
        const std::wstring wideName = AStringUtil::Utf82W(name);
        if (!in.Push(wideName))
            ZymFuzz::Fail("Push finds a child element by its name");
        for (const Node* same = child; same; same = NextNamed(same, name))
        {
            std::wstring text;
            in.NodeValue(text);
            if (text != AStringUtil::Utf82W(std::string(same->value(), same->value_size())))
                ZymFuzz::Fail("NodeValue gives the element's text");
            for (const rapidxml::xml_attribute<char>* a = same->first_attribute(); a; a = a->next_attribute())
            {
                std::wstring value;
                in.Attribute(AStringUtil::Utf82W(std::string(a->name(), a->name_size())), value);
            }
            Walk(in, same);
            if (in.Next(wideName) != (NextNamed(same, name) != nullptr))
                ZymFuzz::Fail("Next finds the next sibling of the same name");
        }
        in.Pop();
    }
}

} // namespace

void ZymFuzz::WriteSeeds(const std::string& folder)
{
    const std::shared_ptr<AParameterItemSet> set = SampleSet();
    WriteSeed(folder, "set", ObjectDocument(nullptr, *set));

    ASerializationXML xml(SERIALIZE_SAVE);
    {
        AOStreamXML out(xml);
        out.Initialize(L"Zymora");
        out.Attribute(L"version", L"2.0");
        out.Attribute(L"quote", L"say \"it's\" <here> & there");
        out.Push(L"Text");
        out.NodeValue(L"  spaced <markup> & \u00e9\u4e2d\U0001F600  ");
        out.Pop();
        for (int i = 0; i < 3; ++i)
        {
            out.Push(L"Item");
            out.Attribute(L"n", std::to_wstring(i));
            out.Push(L"Empty");
            out.Pop();
            out.Pop();
        }
        out.Pop();
    }
    WriteSeed(folder, "document", Printed(xml));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ASerializationXML xml(SERIALIZE_LOAD);
    try
    {
        xml.ReadMemory(std::vector<char>(data, data + size));
    }
    catch (const rapidxml::parse_error&)
    {
        return 0;
    }
    // Initialize finds the first root element of a name, the one a reader gets.
    std::set<std::string> roots;
    for (const Node* root = xml.GetDoc()->first_node(); root; root = root->next_sibling())
    {
        if (root->type() != rapidxml::node_element || !roots.insert(NameOf(root)).second ||
            !Addressable(NameOf(root)))
            continue;
        AIStreamXML in(xml);
        if (!in.Initialize(AStringUtil::Utf82W(NameOf(root))))
            ZymFuzz::Fail("Initialize finds a root element by its name");
        Walk(in, root);
        in.Pop();
    }

    // What parsed prints as a document that parses and prints the same. A character reference to
    // NUL ("&#0;") parses into a text that XML cannot hold at all: such a tree prints as it is, and
    // the object writers cut text at a NUL.
    const std::string printed = Printed(xml);
    if (printed.find('\0') != std::string::npos)
        return 0;
    ASerializationXML again(SERIALIZE_LOAD);
    try
    {
        again.ReadMemory(std::vector<char>(printed.begin(), printed.end()));
    }
    catch (const rapidxml::parse_error&)
    {
        ZymFuzz::Fail("a printed document parses");
    }
    if (Printed(again) != printed)
        ZymFuzz::Fail("a printed document prints the same after parsing");
    return 0;
}
