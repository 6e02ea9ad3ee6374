// The script reference of the Help start page: its reference part is what the binding and the engine
// offer scripts, and its example scripts give shapes when a component runs them.
#include "ScriptLuaTestUtil.h"
#include "ScriptSurface.h"

#include <GeomTestUtil.h>

#include <ZymCoreData/AGenericValueT.h>
#include <ZymCoreData/AParameterItem.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AParameterScriptContext.h>
#include <ZymDataCore/AAssemblyScriptContext.h>
#include <ZymDataCore/ADocument.h>
#include <ZymDataCore/AElementScriptContext.h>
#include <ZymDataCore/AProceduralElement.h>
#include <ZymDataCore/AReturnShapes.h>
#include <ZymGeomData/AGeometryScriptContext.h>
#include <ZymTestSupport/TestFiles.h>

#include <luabind/detail/class_registry.hpp>
#include <luabind/detail/class_rep.hpp>
#include <luabind/detail/object_rep.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace ScriptSurface;
using namespace ZymCore;

namespace
{

// Holds the Help start page to what the engine does, in two ways: its reference part is made again
// and compared as text, and its examples and quoted sentences are run as components. For the
// first, FindGlobals completes the kinds that RunKinds makes, and Reference turns them, the walked
// state and the table's rows into HTML that takes the place of the text between the two markers.
// For the second, Examples and FoldedPage take scripts and sentences from the page, and RunExample
// regenerates a component in a fresh document and returns it with the lines posted. Each test
// fetches the Lua state first, which loads the plug-in.
typedef AGenericValueT<double, AdNumericTrait<double, 3>> DoubleValue;
typedef AGenericValueT<int, AdNumericTrait<int, 1>> IntegerValue;

// The page is searched for this text as it stands, so a change here needs the same change in the
// page, or the reference test stops at its first marker check. Reference writes the marker out
// again, which lets a rewritten page be rewritten later.
const char* const kBegin = "<!-- Reference begin: made from the binding by the ScriptReference tests; "
                           "ZYM_UPDATE_GOLDEN=1 rewrites it. -->";
// Reference ends with this marker and no line break, and the splice skips exactly its length, so
// whatever follows it in the page stays untouched.
const char* const kEnd = "<!-- Reference end -->";

// The page in the source folder is both the one compared and the one rewritten under
// ZYM_UPDATE_GOLDEN=1.
std::string PagePath()
{
    return ZymTest::SourceFolder() + "/application/Help/StartPage.html";
}

// A file that cannot be opened gives an empty string, not an error. The callers notice it later:
// the reference test misses its begin marker, and the examples test finds too few examples.
std::string ReadText(const std::string& path)
{
    // Binary mode leaves line ends as they are stored; the rewrite uses it too, so reading and
    // writing the page changes nothing outside the reference part.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Goes over the input once, character by character, so the "&" of an entity it has just written is
// not escaped again. Quotes stay as they are, so the result suits text between tags, not attribute
// values.
std::string Escaped(const std::string& text)
{
    std::string out;
    for (const char c : text)
    {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

// Reverses Escaped for the three entities it writes; others, such as "&hellip;", stay as they
// stand.
std::string Unescaped(std::string text)
{
    // "&amp;" must come last. The text "&amp;lt;" stands for a literal "&lt;"; were "&amp;"
    // replaced first, the "&lt;" it leaves would be turned into "<" by a later pass.
    const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
    for (const auto& entity : entities)
    {
        std::size_t at = 0;
        while ((at = text.find(entity.first, at)) != std::string::npos)
        {
            text.replace(at, std::string(entity.first).size(), entity.second);
            // Steps past the character just put in, so that an "&" made from "&amp;" does not
            // start another match: "&amp;amp;" becomes "&amp;" and no less.
            at += 1;
        }
    }
    return text;
}

// "->" as the page shows it.
std::string Arrowed(const std::string& signature)
{
    // Escaping comes first, so the arrow is looked for in its escaped form, and the "&" of
    // "&rarr;" is not escaped in turn.
    std::string out = Escaped(signature);
    const std::size_t arrow = out.find(" -&gt; ");
    // Only the first arrow is replaced; 7 is the length of " -&gt; " with both its spaces.
    if (arrow != std::string::npos)
        out.replace(arrow, 7, " &rarr; ");
    return out;
}

// The globals a run of each kind publishes, with the class of each, as a script of that kind finds them.
struct RunKind
{
    // Shown in the page's table of runs and used to name the kind in failure messages.
    const char* title;
    // FindGlobals puts its own script into this context, so the context needs no content
    // beforehand.
    std::shared_ptr<AScriptContext> context;
    // Pairs of global name and class name. RunKinds leaves the list empty; FindGlobals fills and
    // sorts it.
    std::vector<std::pair<std::string, std::string>> globals;
};

// Makes a new set on each call, so no two contexts share one. RunKinds looks the parameter up by
// the name Length, so the name must stay the same in both places.
std::shared_ptr<AParameterItemSet> OneParameter()
{
    auto set = std::make_shared<AParameterItemSet>();
    set->AddParameter(
        std::make_shared<AParameterItem>(L"Length", std::make_shared<DoubleValue>(1), AdParamDef()));
    return set;
}

// Gives each context objects to work with before any script runs, and leaves the globals empty for
// FindGlobals. The order of the list is the order of the rows in the page.
std::vector<RunKind> RunKinds()
{
    auto element = std::make_shared<AElementScriptContext>();
    element->m_pParameterSet = OneParameter();
    element->m_pReturnShapes = std::make_shared<AReturnShapes>();
    auto parameter = std::make_shared<AParameterScriptContext>();
    parameter->m_pParameterSet = OneParameter();
    // The item comes from this context's own set, so that the script's parameter and its set
    // belong together.
    parameter->m_pParameterItem = parameter->m_pParameterSet->FindParameter(L"Length");
    auto geometry = std::make_shared<AGeometryScriptContext>();
    geometry->m_pParameterSet = OneParameter();
    auto assembly = std::make_shared<AAssemblyScriptContext>();
    assembly->m_pParameterSet = OneParameter();
    return {{"A component's script (Run, F5)", element, {}},
            {"A parameter's own script, run when its value changes", parameter, {}},
            {"A geometry script of a build graph", geometry, {}},
            {"An assembly's script", assembly, {}}};
}

// Runs a script of each kind that keeps every object global it finds, and reads their classes.
void FindGlobals(ALuaState& state, std::vector<RunKind>& kinds)
{
    lua_State* L = state.GetState();
    for (RunKind& kind : kinds)
    {
        // The script keeps the objects in a table of its own because the run's globals are gone
        // once it ends. "__found" is set before the loop: Lua does not allow a new key to be added
        // to a table while pairs goes over it. An ASSERT in this function leaves only this
        // function, so the caller must check the lists itself.
        ASSERT_TRUE(ScriptLuaTest::RunScript(kind.context, "__found = {}\n"
                                                           "for name, value in pairs(_G) do\n"
                                                           "  if type(value) == 'userdata' then\n"
                                                           "    __found[name] = value\n"
                                                           "  end\n"
                                                           "end\n"))
            << kind.title;
        lua_getglobal(L, "__found");
        ASSERT_TRUE(lua_istable(L, -1)) << kind.title;
        // A nil key makes lua_next start at the first entry. In the loop the value is at -1, the
        // key at -2 and the table below them.
        lua_pushnil(L);
        while (lua_next(L, -2))
        {
            luabind::detail::object_rep* object = luabind::detail::get_instance(L, -1);
            // Userdata that is no bound object is passed over. lua_tostring on the key does not
            // disturb lua_next as long as the key is a string; a number would be converted in
            // place, and the next step would then look for the wrong key.
            if (object && object->crep())
                kind.globals.emplace_back(lua_tostring(L, -2), object->crep()->name());
            // Takes off the value only; lua_next needs the key to go on, and removes it itself
            // after the last entry.
            lua_pop(L, 1);
        }
        lua_pop(L, 1);
        // Setting the global to nil drops the table's hold on the run's objects and keeps this
        // helper out of the state that Walk reads afterwards.
        lua_pushnil(L);
        lua_setglobal(L, "__found");
        // pairs gives no fixed order; sorting makes the page's text the same from run to run.
        std::sort(kind.globals.begin(), kind.globals.end());
    }
}

// Writes a two-operand operator the way a script uses it. With "__add" and a plain signature "(A,
// B) -> C", the comma is at 2 and the closing bracket at 5, so the parts are "A", "B" and " -> C",
// and the result is "A + B -> C".
std::string OperatorText(const std::string& member, const std::string& bound)
{
    static const std::map<std::string, std::string> symbols = {
        {"__add", "+"}, {"__sub", "-"}, {"__mul", "*"}, {"__div", "/"}, {"__mod", "%"},
        {"__pow", "^"}, {"__eq", "=="}, {"__lt", "<"},  {"__le", "<="}, {"__concat", ".."}};
    // The empty name makes the signature begin with its opening bracket, which the cut below
    // counts on by starting at position 1.
    const std::string plain = ScriptSignature(bound, false, "");
    const auto symbol = symbols.find(member);
    const std::size_t comma = plain.find(", ");
    // A member with no symbol in the map, or a signature with no second operand, is shown under
    // its member name like an ordinary function.
    if (symbol == symbols.end() || comma == std::string::npos)
        return ScriptSignature(bound, false, member);
    const std::size_t close = plain.find(')');
    return plain.substr(1, comma - 1) + " " + symbol->second + " " +
           plain.substr(comma + 2, close - comma - 2) + plain.substr(close + 1);
}

// The reference part of the page: the globals of each kind of run, the free functions, each class
// with its constructors, properties, methods, operators and constants, and the library functions.
std::string Reference(const std::vector<Reachable>& walk, const std::vector<Row>& rows,
                      const std::vector<RunKind>& kinds)
{
    // Classes and other names are kept in two maps, so that a class and a function of the same
    // name each keep their own text. Where a name has several rows, the last one counts.
    std::map<std::string, std::string> texts, classTexts;
    for (const Row& row : rows)
        (row.isClass ? classTexts : texts)[row.name] = row.text;
    // A name without a row gives an empty cell here; reporting missing descriptions is left to
    // EveryClassAndMemberIsDescribed.
    auto text = [&](const std::string& name)
    {
        const auto found = texts.find(name);
        return found == texts.end() ? std::string() : Escaped(found->second);
    };

    std::ostringstream out;
    out << kBegin << "\n";
    out << "<h3><a name=\"globals\">What a script finds</a></h3>\n"
           "<p>Besides the classes and functions below, each kind of run sets these globals for its script "
           "and takes them away when it ends.</p>\n"
           "<table border=\"1\" cellpadding=\"3\" cellspacing=\"0\">\n"
           "<tr><th>Run</th><th>Globals</th></tr>\n";
    for (const RunKind& kind : kinds)
    {
        out << "<tr><td>" << Escaped(kind.title) << "</td><td>";
        // The link leads to the anchor that the class section below writes under the same class
        // name.
        for (std::size_t i = 0; i < kind.globals.size(); ++i)
            out << (i ? ", " : "") << "<code>" << kind.globals[i].first << "</code>: <a href=\"#"
                << kind.globals[i].second << "\">" << kind.globals[i].second << "</a>";
        out << "</td></tr>\n";
    }
    out << "</table>\n";

    // The map puts the classes in alphabetical order, while the members of each keep the walk's
    // order. The pointers refer to elements of `walk`, which must stay alive and unchanged until
    // the text is made.
    std::map<std::string, std::vector<const Reachable*>> classes;
    std::vector<const Reachable*> freeFunctions;
    // The library functions are those the state has and those the table lists ahead of a library's
    // opening (the table's own test holds the two together).
    std::map<std::string, std::set<std::string>> libraries;
    // The binding's maker of properties for classes written in Lua, which scripts cannot define: of no
    // use to them, so the page leaves it out.
    const std::set<std::string> useless = {"property"};
    // Sorts a name by the part before its first dot: "string.format" goes to "string" as "format",
    // and "print" goes to "base". Names go into sets, so one found both in the walk and in the
    // table is listed once.
    auto library = [&](const std::string& name)
    {
        if (useless.count(name))
            return;
        const std::size_t dot = name.find('.');
        if (dot == std::string::npos)
            libraries["base"].insert(name);
        else
            libraries[name.substr(0, dot)].insert(name.substr(dot + 1));
    };
    for (const Reachable& entry : walk)
    {
        // The order of the tests decides the place: an entry with an owner belongs to its class, a
        // function with signatures is a bound free function, and a function without any is a plain
        // Lua one. Names with "(" or "[" are paths, not library names, and are left out, as is
        // anything that fits none of the three.
        if (!entry.owner.empty())
            classes[entry.owner].push_back(&entry);
        else if (entry.kind == Reachable::Function && !entry.signatures.empty())
            freeFunctions.push_back(&entry);
        else if (entry.kind == Reachable::Function && entry.name.find_first_of("([") == std::string::npos)
            library(entry.name);
    }
    for (const Row& row : rows)
    {
        // The name is checked for being empty before its first character is read, and that
        // character is made unsigned because std::islower is undefined for negative values.
        if (!row.isClass && !row.name.empty() && std::islower(static_cast<unsigned char>(row.name[0])) &&
            row.name.find_first_of(":([") == std::string::npos)
            library(row.name);
    }

    out << "<h3><a name=\"functions\">Functions</a></h3>\n<table border=\"1\" cellpadding=\"3\" "
           "cellspacing=\"0\">\n";
    for (const Reachable* entry : freeFunctions)
    {
        out << "<tr><td><code>";
        // Overloads share one row, each on a line of its own.
        for (std::size_t i = 0; i < entry->signatures.size(); ++i)
            out << (i ? "<br>" : "") << Arrowed(ScriptSignature(entry->signatures[i], false, entry->name));
        out << "</code></td><td>" << text(entry->name) << "</td></tr>\n";
    }
    out << "</table>\n";

    out << "<h3><a name=\"classes\">Classes</a></h3>\n<p>";
    bool first = true;
    for (const auto& cls : classes)
    {
        out << (first ? "" : ", ") << "<a href=\"#" << cls.first << "\">" << cls.first << "</a>";
        first = false;
    }
    out << "</p>\n";
    // Sets the order of the rows within a class. A kind missing from this list gets no row, so a
    // new kind has to be added here as well as to the switch.
    const Reachable::Kind order[] = {Reachable::Constructor, Reachable::Property, Reachable::Method,
                                     Reachable::Operator, Reachable::Constant};
    for (const auto& cls : classes)
    {
        out << "<h4><a name=\"" << cls.first << "\">" << cls.first << "</a></h4>\n";
        const auto described = classTexts.find(cls.first);
        if (described != classTexts.end())
            out << "<p>" << Escaped(described->second) << "</p>\n";
        out << "<table border=\"1\" cellpadding=\"3\" cellspacing=\"0\">\n";
        for (const Reachable::Kind kind : order)
        {
            for (const Reachable* entry : cls.second)
            {
                if (entry->kind != kind)
                    continue;
                out << "<tr><td><code>";
                switch (kind)
                {
                case Reachable::Constructor:
                    for (std::size_t i = 0; i < entry->signatures.size(); ++i)
                        out << (i ? "<br>" : "")
                            << Arrowed(ScriptSignature(entry->signatures[i], true, cls.first));
                    break;
                case Reachable::Property:
                {
                    // A property's type is the result of its first signature: from a text that
                    // ends in " -> number", the part after the four characters of the arrow is
                    // "number". Without a signature or an arrow the type stays empty, and the row
                    // still shows the name.
                    std::string type = entry->signatures.empty()
                                           ? std::string()
                                           : ScriptSignature(entry->signatures[0], true, "");
                    const std::size_t arrow = type.find(" -> ");
                    type = arrow == std::string::npos ? std::string() : type.substr(arrow + 4);
                    out << "." << entry->member << ": " << Escaped(type)
                        << (entry->writable ? "" : " (read only)");
                    break;
                }
                case Reachable::Method:
                    // The leading ":" shows that the method is called on an object, as in
                    // tools:MakeBox.
                    for (std::size_t i = 0; i < entry->signatures.size(); ++i)
                        out << (i ? "<br>" : "") << ":"
                            << Arrowed(ScriptSignature(entry->signatures[i], true, entry->member));
                    break;
                case Reachable::Operator:
                    for (std::size_t i = 0; i < entry->signatures.size(); ++i)
                        out << (i ? "<br>" : "")
                            << Arrowed(OperatorText(entry->member, entry->signatures[i]));
                    break;
                // Only constants get here, since `order` names no other kind beyond those handled
                // above.
                default:
                    out << cls.first << "." << entry->member << " = " << entry->value;
                    break;
                }
                out << "</code></td><td>" << text(entry->name) << "</td></tr>\n";
            }
        }
        out << "</table>\n";
    }

    out << "<h3><a name=\"libraries\">Lua libraries</a></h3>\n"
           "<p>Scripts are Lua 5.2 with these functions of its standard libraries (no files, no operating "
           "system, no native code).</p>\n<ul>\n";
    // Both the libraries and the names in each come out of sorted containers, so the list does not
    // depend on the order of the walk.
    for (const auto& functions : libraries)
    {
        out << "<li><b>" << functions.first << "</b>: ";
        bool firstName = true;
        for (const std::string& name : functions.second)
        {
            out << (firstName ? "" : ", ") << name;
            firstName = false;
        }
        out << "</li>\n";
    }
    out << "</ul>\n" << kEnd;
    return out.str();
}

// The example scripts of the page: the text of each <pre class="example"> block, with its title.
std::vector<std::pair<std::string, std::string>> Examples(const std::string& page)
{
    std::vector<std::pair<std::string, std::string>> out;
    // The tag is matched letter by letter, so an example must write its class first and its title
    // right after it; any other <pre> block is not taken for an example.
    const std::string open = "<pre class=\"example\" title=\"";
    std::size_t at = 0;
    while ((at = page.find(open, at)) != std::string::npos)
    {
        const std::size_t titleEnd = page.find('"', at + open.size());
        // The script starts directly after the tag, with any line break that follows it. That
        // break counts as the script's first line, which the positions in error messages depend
        // on.
        const std::size_t body = page.find('>', titleEnd) + 1;
        const std::size_t end = page.find("</pre>", body);
        // The title is returned as the page has it, while the script has its entities turned back
        // into characters so that Lua can read it.
        out.emplace_back(page.substr(at + open.size(), titleEnd - at - open.size()),
                         Unescaped(page.substr(body, end - body)));
        // The next search starts at the closing tag. If that tag is missing, the position is npos,
        // the last example takes the rest of the page and the loop ends.
        at = end;
    }
    return out;
}

// The Help page with each run of white space as one space, as its sentences are quoted.
std::string FoldedPage()
{
    std::string page;
    for (const char c : ReadText(PagePath()))
    {
        // The cast keeps the bytes of UTF-8 characters from reaching std::isspace as negative
        // values, for which it is undefined.
        const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
        // A space is added only after something that is not a space, so leading white space
        // vanishes and "a", a line break, two spaces and "b" become "a b".
        if (!space || (!page.empty() && page.back() != ' '))
            page += space ? ' ' : c;
    }
    return page;
}

// The component of one example run: the parameters every example reads, with the numbers given over
// the defaults, and the example's script.
std::shared_ptr<AProceduralElement> ExampleComponent(const std::string& script,
                                                     const std::map<std::wstring, double>& numbers)
{
    // Sets the component up in memory only; nothing runs until RunExample regenerates it.
    auto element = std::make_shared<AProceduralElement>();
    element->SetName(L"Example");
    auto parameters = element->GetParameters();
    std::map<std::wstring, double> all = {{L"Length", 300},   {L"Width", 200},       {L"Height", 100},
                                          {L"Thickness", 10}, {L"HoleDiameter", 12}, {L"Spacing", 50},
                                          {L"Radius", 8}};
    // A given number replaces the default of the same name, as a Radius of 50 does the 8, and a
    // new name adds a parameter.
    for (const auto& number : numbers)
        all[number.first] = number.second;
    for (const auto& number : all)
        parameters->AddParameter(std::make_shared<AParameterItem>(
            number.first, std::make_shared<DoubleValue>(number.second), AdParamDef()));
    // The counts are whole numbers and so need their own value type. They are added apart from
    // `all`, so a number passed in under Rows or Columns would not replace them but add a second
    // parameter of that name.
    for (const auto& count : {std::make_pair(L"Rows", 3), std::make_pair(L"Columns", 4)})
        parameters->AddParameter(std::make_shared<AParameterItem>(
            count.first, std::make_shared<IntegerValue>(count.second), AdParamDef()));
    element->GetGeometryScript()->m_Language = L"Lua";
    // The page's text is UTF-8, while the script content is held as wide characters.
    element->GetGeometryScript()->m_Content = AStringUtil::Utf82W(script);
    return element;
}

// One run of an example's component, regenerated in a document of its own: the component, with the
// shapes the run gave it, and the lines the run posted.
struct ExampleRun
{
    // Shared ownership lets the component be examined after the document that regenerated it is
    // gone.
    std::shared_ptr<AProceduralElement> element;
    // In the order they were posted; the tests compare that order too.
    std::vector<std::string> messages;
};

// Every run gets its own document and component, so one example's result cannot affect the next.
ExampleRun RunExample(const std::string& script, const std::map<std::wstring, double>& numbers = {})
{
    ADocument document;
    document.New();
    ExampleRun run{ExampleComponent(script, numbers), {}};
    document.AddElement(run.element, true);
    // The capture starts after the component has been added and just before it is regenerated, so
    // that the messages are those of the regeneration.
    ZymTest::LogCapture log;
    document.RegenElement(run.element, 2u);
    // The lines are copied out while the capture is still alive, as it ends with this function.
    run.messages = log.Messages();
    return run;
}

} // namespace

// The reference part of the page is what the walk of the engine's state, the table's lines and runs
// of each kind give; with ZYM_UPDATE_GOLDEN=1 the page is rewritten from them.
TEST(ScriptReference, TheHelpPageListsWhatTheBindingOffers)
{
    ALuaState* state = ScriptLuaTest::LuaState();
    ASSERT_TRUE(state);
    std::vector<std::string> errors;
    const std::vector<Row> rows = ReadTable(TablePath(), errors);
    std::vector<RunKind> kinds = RunKinds();
    FindGlobals(*state, kinds);
    // This also catches a FindGlobals that stopped early, since its assertions do not end this
    // test by themselves.
    for (const RunKind& kind : kinds)
        EXPECT_FALSE(kind.globals.empty()) << kind.title;
    // The walk comes after FindGlobals has removed its own global, so that global cannot show up
    // in the reference. The temporary result of Walk lives until Reference returns, which is as
    // long as its pointers are used.
    const std::string reference = Reference(Walk(state->GetState()), rows, kinds);

    const std::string page = ReadText(PagePath());
    const std::size_t begin = page.find(kBegin);
    const std::size_t end = page.find(kEnd);
    ASSERT_NE(std::string::npos, begin) << PagePath() << " has no reference part";
    ASSERT_NE(std::string::npos, end) << PagePath() << " has no end of its reference part";
    // Keeps the text before the begin marker and after the end marker, and puts the new part,
    // which carries both markers, in between.
    const std::string updated =
        page.substr(0, begin) + reference + page.substr(end + std::string(kEnd).size());
    const char* update = std::getenv("ZYM_UPDATE_GOLDEN");
    // Only the exact value "1" rewrites the page; any other value leaves the test comparing.
    if (update && std::string(update) == "1")
    {
        // The unnamed stream is closed at the end of the statement, so the page is written out
        // before the test returns. The test does not compare in this mode.
        std::ofstream(PagePath(), std::ios::binary) << updated;
        return;
    }
    if (updated == page)
        return;
    // The texts differ from here on. Comparing them line by line finds the first difference, so
    // the message shows one pair of lines and not the whole page.
    std::istringstream want(updated), have(page);
    std::string wanted, had;
    int line = 1;
    while (std::getline(want, wanted) && std::getline(have, had) && wanted == had)
        ++line;
    ADD_FAILURE() << "the reference of " << PagePath()
                  << " is not what the binding offers (ZYM_UPDATE_GOLDEN=1 "
                  << "rewrites it); from line " << line << ":\n  made:  " << wanted << "\n  found: " << had;
}

// Every bound class and member has a line of text in the reference: a new one cannot go undocumented.
TEST(ScriptReference, EveryClassAndMemberIsDescribed)
{
    ALuaState* state = ScriptLuaTest::LuaState();
    ASSERT_TRUE(state);
    std::vector<std::string> errors;
    std::set<std::string> described;
    // A row with an empty text does not count as a description. The prefix "class " keeps a class
    // apart from a member or function of the same name in the one set.
    for (const Row& row : ReadTable(TablePath(), errors))
    {
        if (!row.text.empty())
            described.insert(row.isClass ? "class " + row.name : row.name);
    }
    std::vector<std::string> bare;
    for (const Reachable& entry : Walk(state->GetState()))
    {
        if (!entry.owner.empty() && !described.count("class " + entry.owner))
        {
            // Marking the class as described after its first report keeps its other members from
            // reporting it again.
            described.insert("class " + entry.owner);
            bare.push_back("class " + entry.owner);
        }
        // Plain Lua library functions have neither an owner nor signatures, so no text is asked
        // for them. Constants and metamethods are let off as well.
        const bool bound = !entry.owner.empty() || !entry.signatures.empty();
        if (bound && entry.kind != Reachable::Constant && entry.kind != Reachable::Metamethod &&
            !described.count(entry.name))
            bare.push_back(entry.name);
    }
    // Collects the names first, so that one failure lists everything that lacks a text.
    std::string list;
    for (const std::string& name : bare)
        list += "\n  " + name;
    EXPECT_TRUE(bare.empty()) << "no text in " << TablePath() << " for:" << list;
}

// Each example of the page is a component's script: run by a document regenerating it, it gives
// solids and no error; the rounded block with a radius too large for it takes its own failure branch,
// after the line of the fillet that failed (the script's line 8: the example opens with an empty line).
TEST(ScriptReference, TheExamplesOfTheHelpPageGiveSolids)
{
    ASSERT_TRUE(ScriptLuaTest::LuaState());
    const auto examples = Examples(ReadText(PagePath()));
    // Without this check, a page whose examples are no longer recognised would pass, as the loop
    // below would have nothing to run.
    ASSERT_GE(examples.size(), 5u);
    for (const auto& example : examples)
    {
        SCOPED_TRACE(example.first);
        const ExampleRun run = RunExample(example.second);
        // Any line posted counts against the example, not just errors.
        EXPECT_TRUE(run.messages.empty()) << ::testing::PrintToString(run.messages);
        ASSERT_FALSE(run.element->GetTopoShapes().empty());
        // A shape without real volume, such as a bare face, does not pass as a solid.
        for (const auto& shape : run.element->GetTopoShapes())
            EXPECT_GT(GeomTest::VolumeOf(shape), 1.0);
    }

    // The example is found by its title, so renaming it in the page makes the assertion below
    // fail.
    const auto rounded = std::find_if(examples.begin(), examples.end(),
                                      [](const std::pair<std::string, std::string>& example)
                                      { return example.first == "A rounded, coloured block"; });
    ASSERT_NE(rounded, examples.end());
    // Twice the radius is 100, more than both the width of 80 and the height of 60, so the
    // rounding has no room.
    const std::map<std::wstring, double> narrow = {
        {L"Length", 200}, {L"Width", 80}, {L"Height", 60}, {L"Radius", 50}};
    const ExampleRun failed = RunExample(rounded->second, narrow);
    // The whole list is compared: the failed fillet's line, the script's own message and the
    // engine's closing text, in this order and with nothing else between them.
    EXPECT_EQ(failed.messages,
              (std::vector<std::string>{"script:8: Fillet: the kernel could not round the shape "
                                        "with that radius",
                                        "The radius is too large for the block",
                                        AStringUtil::w2a(AScriptEngine::DeclaredFailedText)}));
    EXPECT_TRUE(failed.element->GetTopoShapes().empty());

    // The same failure handled: the run goes on with the square block and succeeds.
    const auto handled = std::find_if(examples.begin(), examples.end(),
                                      [](const std::pair<std::string, std::string>& example)
                                      { return example.first == "A block rounded where it can be"; });
    ASSERT_NE(handled, examples.end());
    const ExampleRun square = RunExample(handled->second, narrow);
    // The list lacks the engine's closing text this time, which is how the run is seen to have
    // succeeded in spite of the failed fillet.
    EXPECT_EQ(square.messages,
              (std::vector<std::string>{"script:8: Fillet: the kernel could not round the shape "
                                        "with that radius",
                                        "The radius is too large: the block stays square"}));
    ASSERT_EQ(1u, square.element->GetTopoShapes().size());
    // The volume is that of the full block, 200 x 80 x 60 = 960000; rounded edges would take away
    // more than the tolerance of 1.
    EXPECT_NEAR(GeomTest::VolumeOf(square.element->GetTopoShapes().front()), 200.0 * 80 * 60, 1.0);
}

// What the page says of an operation beside its examples holds when a component runs it: each row is
// a sentence of the page (white space as one space) and a script that does what the sentence says,
// with the solid it must give.
TEST(ScriptReference, WhatThePageSaysOfAnOperationHolds)
{
    ASSERT_TRUE(ScriptLuaTest::LuaState());
    const std::string page = FoldedPage();
    const double pi = 3.14159265358979323846;
    // A square from 10 to 20 in x and 0 to 10 in z, turned about the z axis: a full turn gives pi
    // x (20² - 10²) x 10 = 3000 pi. The script stops before the angle, so each row adds its angle
    // and the closing brackets.
    const std::string ring = "local tools = BrepTools()\n"
                             "local p = Vector3List()\n"
                             "p:Add(Vector3(10, 0, 0)) p:Add(Vector3(20, 0, 0))\n"
                             "p:Add(Vector3(20, 0, 10)) p:Add(Vector3(10, 0, 10))\n"
                             "local face = tools:MakeFace(tools:MakePolygon(p))\n"
                             "theReturn:AddShape(tools:Revol(face, Vector3(0, 0, 0), Vector3(0, 0, 1), ";
    // A corner's number holds its coordinates as bits, x lowest: corner 6 is (0, 10, 10). Six
    // quads cut into two triangles each give 12 triangles, so 12 faces show that none were merged
    // into the cube's 6 sides.
    const std::string cube =
        "local tools = BrepTools()\n"
        "local quads = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}}\n"
        "local function corner(i)\n"
        "  return Vector3(10 * (i % 2), 10 * (math.floor(i / 2) % 2), 10 * math.floor(i / 4))\n"
        "end\n"
        "local points = Vector3List()\n"
        "for _, q in ipairs(quads) do\n"
        "  for _, i in ipairs({q[1], q[2], q[3], q[1], q[3], q[4]}) do points:Add(corner(i)) end\n"
        "end\n"
        "local shells = TopoShapeList()\n"
        "shells:Add(tools:MakeMeshShell(points))\n"
        "theReturn:AddShape(tools:MakeSolid(shells))\n";
    // Two half circles of radius 5 that meet at (5, 0, 0) and (-5, 0, 0) make one closed wire;
    // raised by 10 it holds pi x 25 x 10 = 250 pi.
    const std::string disc =
        "local tools = BrepTools()\n"
        "local halves = TopoShapeList()\n"
        "halves:Add(tools:MakeArc3Pts(Vector3(5, 0, 0), Vector3(-5, 0, 0), Vector3(0, 5, 0)))\n"
        "halves:Add(tools:MakeArc3Pts(Vector3(-5, 0, 0), Vector3(5, 0, 0), Vector3(0, -5, 0)))\n"
        "local face = tools:MakeFace(tools:MakeWire(halves))\n"
        "theReturn:AddShape(tools:Extrude(face, 10, Vector3(0, 0, 1)))\n";
    // The same cylinder as `disc`, but from a single closed edge, so the expected volume is again
    // 250 pi.
    const std::string circle =
        "local tools = BrepTools()\n"
        "local circle = tools:MakeCircle(Vector3(0, 0, 0), 5, Vector3(0, 0, 1))\n"
        "theReturn:AddShape(tools:Extrude(tools:MakeFace(circle), 10, Vector3(0, 0, 1)))\n";
    struct Row
    {
        // Written as it stands in the page's source, tags and entities included, but with single
        // spaces, because it is looked up in the folded page.
        const char* sentence;
        std::string script;
        double volume;
        int faces; // 0: any number
    };
    // The row with math.pi is there for contrast: a half turn gives half the volume, 1500 pi,
    // which shows that the angle is in radians and that larger angles are not turned into full
    // turns.
    const Row rows[] = {
        {"<code>Revol</code> with an angle of 0 makes a full turn", ring + "0))\n", 3000 * pi, 0},
        {"so does any angle below 0.01 (a negative one too)", ring + "-1))\n", 3000 * pi, 0},
        {"so does any angle below 0.01 (a negative one too)", ring + "0.005))\n", 3000 * pi, 0},
        {"<code>Revol</code> with an angle of 0 makes a full turn", ring + "math.pi))\n", 1500 * pi, 0},
        {"Such a solid keeps every triangle as a face of its own: two triangles that lie in one plane stay "
         "two faces",
         cube, 1000, 12},
        {"or the MakeWire of edges that close", disc, 250 * pi, 0},
        {"The circle of the centre, the radius and the plane's normal: a closed wire of one edge.", circle,
         250 * pi, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.script);
        // Does not end the test, so a reworded sentence still lets its script be checked.
        EXPECT_NE(page.find(row.sentence), std::string::npos) << "the page does not say: " << row.sentence;
        const ExampleRun run = RunExample(row.script);
        EXPECT_TRUE(run.messages.empty()) << ::testing::PrintToString(run.messages);
        // Must end the test on failure, since the next line takes the first shape and there may be
        // none.
        ASSERT_EQ(run.element->GetTopoShapes().size(), 1u);
        const auto& shape = run.element->GetTopoShapes().front();
        // The tolerance grows with the volume: for the cube of 1000 it is 0.001.
        EXPECT_NEAR(GeomTest::VolumeOf(shape), row.volume, row.volume * 1e-6);
        if (row.faces > 0)
        {
            EXPECT_EQ(GeomTest::CountOf(shape, TopAbs_FACE), row.faces);
        }
    }
}

// The lines the page quotes are the lines a component's run posts when its script does what the
// sentence around the quote says: each row is a sentence of the page (white space as one space), a
// script, and the line its run ends with after the script's position.
TEST(ScriptReference, TheLinesThePageQuotesAreTheLinesARunPosts)
{
    ASSERT_TRUE(ScriptLuaTest::LuaState());
    const std::string page = FoldedPage();
    const std::string tools = "local tools = BrepTools()\n";
    const struct
    {
        const char* sentence;
        std::string script;
        const char* line;
    } rows[] = {
        {"<code>tools.MakeBox(...)</code>, leaves that object out, and the call fails with "
         "<code>MakeBox: the BrepTools it works on is missing; call it as tools:MakeBox(&hellip;)</code>",
         tools + "theReturn:AddShape(tools.MakeBox(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 1, 1)))\n",
         "MakeBox: the BrepTools it works on is missing; call it as tools:MakeBox(\u2026)"},
        {"refuse fewer than 2 points (<code>MakePolygon: it takes 2 points at least and was given 0 "
         "points</code>)",
         tools + "local outline = tools:MakePolygon(Vector3List())\n",
         "MakePolygon: it takes 2 points at least and was given 0 points"},
        {"<code>MakeBox: argument 2 should be a Vector3, not a string</code>; <code>pcall</code> and "
         "<code>xpcall</code> give the script that same line",
         tools + "local ok, why = pcall(tools.MakeBox, tools, Vector3(0, 0, 0), 'up', Vector3(1, 1, 1))\n"
                 "error(why, 0)\n",
         "MakeBox: argument 2 should be a Vector3, not a string"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.script);
        EXPECT_NE(page.find(row.sentence), std::string::npos) << "the page does not say: " << row.sentence;
        const ExampleRun run = RunExample(row.script);
        const std::string line = row.line;
        bool posted = false;
        // Compares only the end of each message, which leaves out the position in front. The size
        // is checked first, because the subtraction would wrap round for a message shorter than
        // the line.
        for (const std::string& message : run.messages)
            posted = posted || (message.size() >= line.size() &&
                                message.compare(message.size() - line.size(), line.size(), line) == 0);
        EXPECT_TRUE(posted) << ::testing::PrintToString(run.messages);
        // Each of these scripts fails, so its component must be left without shapes.
        EXPECT_TRUE(run.element->GetTopoShapes().empty());
    }
}
