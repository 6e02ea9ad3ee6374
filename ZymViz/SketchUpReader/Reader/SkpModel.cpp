// SkpModel: the parser of the reader's line-based model text and the guarded file read.
#include "SkpModel.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace SkpReader
{

namespace
{

// Compared with the whole first line, less a final CR, so a blank line, a comment or a trailing
// space there makes the file fail.
const char* const kVersionLine = "ZYMSKP 1";

// Runs of spaces and tabs separate words, and no empty word is ever returned: " loop  1\t2 " gives
// "loop", "1", "2". There is no quoting, so a name cannot hold a space.
std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size())
    {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A finite number written in the "C" form, the whole word.
bool ToDouble(const std::string& word, double& value)
{
    // For an empty word strtod consumes nothing, and the end check below would take that for
    // success.
    if (word.empty())
        return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an old ERANGE would refuse a
    // good number. The checks below turn away "1.5x" by its end, "1e999" by ERANGE, and "inf" and
    // "nan" by isfinite.
    errno = 0;
    value = std::strtod(word.c_str(), &end);
    return end == word.c_str() + word.size() && errno != ERANGE && std::isfinite(value);
}

std::wstring Utf8ToWide(const std::string& text)
{
    // Bytes that do not start a well-formed sequence pass as single code points.
    std::wstring out;
    std::size_t i = 0;
    while (i < text.size())
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow, and the mask keeps its payload bits. For E2
        // 82 AC, extra is 2 and the mask 0x0F, so code goes from 2 to 0x82 to 0x20AC, and i
        // advances by 3. A sequence cut off by the end of the text is not good.
        const std::size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        uint32_t code = c & (0x3Fu >> extra);
        bool good = extra > 0 && i + extra < text.size();
        for (std::size_t k = 1; good && k <= extra; ++k)
        {
            const unsigned char d = static_cast<unsigned char>(text[i + k]);
            good = (d & 0xC0) == 0x80;
            code = (code << 6) | (d & 0x3Fu);
        }
        if (!good)
        {
            // Plain ASCII comes this way too, since its extra is 0. One byte is consumed, so
            // decoding resumes at the very next one.
            out.push_back(static_cast<wchar_t>(c));
            ++i;
            continue;
        }
        out.push_back(static_cast<wchar_t>(code));
        i += extra + 1;
    }
    return out;
}

// Parse cuts the text into lines, Line dispatches each on its first word, and m_Stack holds the
// blocks still open, which decide where a line's content goes. Nothing is reset between runs, so a
// Parser serves for one Parse, and the error string passed in must outlive it.
class Parser
{
public:
    explicit Parser(std::string& error) : m_Error(error) {}

    std::shared_ptr<const Model> Parse(const std::string& text)
    {
        std::size_t pos = 0;
        std::size_t lineNo = 0;
        while (pos < text.size())
        {
            // A last line without a line end is still parsed: end becomes the text's size, and pos
            // then lies past it and stops the loop. A final line end adds no empty line.
            std::size_t end = text.find('\n', pos);
            if (end == std::string::npos)
                end = text.size();
            ++lineNo;
            std::string line = text.substr(pos, end - pos);
            pos = end + 1;
            // Measured before the CR is dropped, so a CR counts towards the limit.
            if (line.size() > kMaxLineBytes)
                return Fail(lineNo, "line too long");
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.find('\0') != std::string::npos)
                return Fail(lineNo, "NUL byte");
            if (lineNo == 1)
            {
                if (line != kVersionLine)
                    return Fail(lineNo, "not a model file of version 1");
                continue;
            }
            if (!Line(line))
                return Fail(lineNo, m_Reason);
        }
        if (lineNo == 0)
            return Fail(1, "empty file");
        if (!m_Stack.empty())
            return Fail(lineNo, "block not closed");
        // Definitions are found by name once every one is known: an instance may name its own.
        Collect(*m_Model->top);
        for (auto& body : m_Model->definitions)
            Collect(*body);
        // The pointers lead into the model, so the index is written in place. An index rather than
        // a pointer means a definition that contains itself makes no ownership cycle, but code
        // that follows instances can arrive at the same body again. A failure here carries the
        // number of the last line, not the instance's.
        for (Placement* instance : m_Instances)
        {
            auto found = m_Definitions.find(instance->definitionName);
            if (found == m_Definitions.end())
                return Fail(lineNo, "unknown definition " + instance->definitionName);
            instance->definition = found->second;
        }
        return m_Model;
    }

private:
    enum BlockKind
    {
        DefinitionBlock,
        GroupBlock,
        FaceBlock
    };
    // A face block has a face and no entities; the other kinds have entities and no face.
    struct Block
    {
        BlockKind kind;
        Entities* entities;
        Face* face;
    };

    std::shared_ptr<const Model> Fail(std::size_t lineNo, const std::string& reason)
    {
        m_Error = "line " + std::to_string(lineNo) + ": " + reason;
        return nullptr;
    }

    // Keeps the reason without a line number; Parse adds the number through Fail when Line answers
    // false.
    bool Refuse(const std::string& reason)
    {
        m_Reason = reason;
        return false;
    }

    // Null means that a face is innermost, where neither placements nor further faces may go. With
    // no block open, content goes to the top level.
    Entities* Current() const
    {
        if (m_Stack.empty())
            return m_Model->top.get();
        return m_Stack.back().kind == FaceBlock ? nullptr : m_Stack.back().entities;
    }

    // The depth limit also bounds the recursion of Collect and FillMeshes, which descend one level
    // per nested group.
    bool Open(Block block)
    {
        if (m_Stack.size() >= kMaxBlockDepth)
            return Refuse("blocks nested too deep");
        m_Stack.push_back(block);
        return true;
    }

    bool CountEntity()
    {
        // Counts before comparing, so exactly kMaxEntities entities pass and the next one is
        // refused.
        if (++m_EntityCount > kMaxEntities)
            return Refuse("too many entities");
        return true;
    }

    // Callers refuse a -1, so a material must be defined on an earlier line than its first use,
    // whereas an instance may come before its definition.
    int MaterialIndex(const std::string& name)
    {
        auto found = m_Materials.find(name);
        return found == m_Materials.end() ? -1 : found->second;
    }

    bool Line(const std::string& line)
    {
        const std::vector<std::string> words = Split(line);
        // '#' marks a comment only at the start of the first word; later in a line it is part of
        // an ordinary word.
        if (words.empty() || words[0][0] == '#')
            return true;
        const std::string& key = words[0];
        if (key == "material")
            return MaterialLine(line, words);
        if (key == "definition")
        {
            if (!m_Stack.empty() || words.size() != 2)
                return Refuse("a definition is a top-level line with one name");
            if (m_Definitions.count(words[1]) || m_Model->definitions.size() >= kMaxDefinitions)
                return Refuse("duplicate definition or too many");
            // The index is taken before the push_back below, so it is the slot the new body gets.
            // definitionNames grows in step and shares that index.
            m_Definitions[words[1]] = static_cast<int>(m_Model->definitions.size());
            m_Model->definitionNames.push_back(words[1]);
            m_Model->definitions.push_back(std::make_shared<Entities>());
            return Open({DefinitionBlock, m_Model->definitions.back().get(), nullptr});
        }
        if (key == "group" || key == "instance")
            return PlacementLine(key == "group", words);
        if (key == "face")
            return FaceLine(words);
        if (key == "loop" || key == "polygon")
            return PointsLine(key == "loop", words);
        if (key == "end")
        {
            if (m_Stack.empty() || words.size() != 1)
                return Refuse("end without a block");
            // Closes the innermost block whatever its kind; the line does not say which it means.
            m_Stack.pop_back();
            return true;
        }
        return Refuse("unknown line " + key);
    }

    bool MaterialLine(const std::string& line, const std::vector<std::string>& words)
    {
        // The block stack is not consulted, so a material line may also stand inside an open
        // block.
        if (words.size() < 2 || m_Materials.count(words[1]) || m_Model->materials.size() >= kMaxMaterials)
            return Refuse("a material needs a new name");
        Material material;
        material.name = words[1];
        for (std::size_t i = 2; i < words.size(); ++i)
        {
            // A keyword with no word after it fails this test and falls through to the "unknown
            // material word" refusal.
            if (words[i] == "colour" && i + 1 < words.size())
            {
                const std::string& hex = words[++i];
                char* end = nullptr;
                const unsigned long value = std::strtoul(hex.c_str(), &end, 16);
                // strtoul accepts a sign, and "-1234567" would fill eight characters, hence the
                // checks on the first one. Eight digits fit 32 bits, so the cast loses nothing:
                // "FF000080" is red 255 and alpha 128.
                if (hex.size() != 8 || end != hex.c_str() + 8 || hex[0] == '+' || hex[0] == '-')
                    return Refuse("a colour is eight hex digits");
                material.hasColour = true;
                material.colour = static_cast<uint32_t>(value);
            }
            else if (words[i] == "opacity" && i + 1 < words.size())
            {
                if (!ToDouble(words[++i], material.opacity))
                    return Refuse("bad opacity");
                material.hasOpacity = true;
            }
            else if (words[i] == "texture")
            {
                // The rest of the line, spaces included; it may be empty.
                std::size_t at = 0;
                // Steps over the words already read, one after the other, instead of searching for
                // "texture", which may also be the material's name. In "material texture texture a
                // b.png", at goes 8, 16, 24, and the rest is "a b.png". Since the rest of the line
                // is taken, texture has to be the last property.
                for (std::size_t k = 0; k <= i; ++k)
                    at = line.find(words[k], at) + words[k].size();
                while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
                    ++at;
                material.hasTexture = true;
                material.texture = Utf8ToWide(line.substr(at));
                break;
            }
            else
                return Refuse("unknown material word " + words[i]);
        }
        m_Materials[material.name] = static_cast<int>(m_Model->materials.size());
        m_Model->materials.push_back(material);
        return true;
    }

    bool PlacementLine(bool group, const std::vector<std::string>& words)
    {
        Entities* entities = Current();
        if (!entities)
            return Refuse("a placement inside a face");
        std::size_t i = 1;
        Placement placement;
        if (!group)
        {
            if (words.size() < 2)
                return Refuse("an instance names its definition");
            placement.definitionName = words[i++];
        }
        // i is now 1 for a group and 2 for an instance. The accepted lengths are therefore 17 or
        // 19 words for a group and 18 or 20 for an instance, the longer ones ending in a material.
        if (words.size() < i + 16)
            return Refuse("a placement has 16 matrix values");
        for (int k = 0; k < 16; ++k)
        {
            if (!ToDouble(words[i++], placement.matrix[k]))
                return Refuse("bad matrix value");
        }
        if (i < words.size())
        {
            if (words[i] != "material" || i + 2 != words.size())
                return Refuse("a placement may end with: material NAME");
            placement.material = MaterialIndex(words[i + 1]);
            if (placement.material < 0)
                return Refuse("unknown material " + words[i + 1]);
        }
        if (!CountEntity())
            return false;
        if (group)
        {
            placement.body = std::make_shared<Entities>();
            // The copy pushed into groups shares this body, so the pointer kept in the block stays
            // valid when the groups vector grows and moves its elements.
            Entities* body = placement.body.get();
            entities->groups.push_back(placement);
            return Open({GroupBlock, body, nullptr});
        }
        entities->instances.push_back(placement);
        return true;
    }

    // Stores addresses of vector elements, so it may run only after the last line is parsed: a
    // later push_back could move the instances. It does not go from an instance to its definition,
    // which is why Parse passes the definition bodies separately.
    void Collect(Entities& entities)
    {
        for (Placement& p : entities.instances)
            m_Instances.push_back(&p);
        for (Placement& g : entities.groups)
            Collect(*g.body);
    }

    bool FaceLine(const std::vector<std::string>& words)
    {
        Entities* entities = Current();
        if (!entities)
            return Refuse("a face inside a face");
        Face face;
        for (std::size_t i = 1; i < words.size(); ++i)
        {
            if ((words[i] == "front" || words[i] == "back") && i + 1 < words.size())
            {
                const int index = MaterialIndex(words[i + 1]);
                if (index < 0)
                    return Refuse("unknown material " + words[i + 1]);
                (words[i] == "front" ? face.front : face.back) = index;
                ++i;
            }
            else if (words[i] == "uv" && i + 8 < words.size())
            {
                // Leaves i on the eighth value, and the outer loop's own step moves on to the next
                // word. A repeated front, back or uv replaces the earlier one.
                for (int k = 0; k < 8; ++k)
                {
                    if (!ToDouble(words[++i], face.uv[k]))
                        return Refuse("bad uv value");
                }
            }
            else
                return Refuse("unknown face word " + words[i]);
        }
        if (!CountEntity())
            return false;
        entities->faces.push_back(face);
        // The block points into the faces vector. That holds because no face can be added to the
        // vector while this block is open: Current answers null inside a face, and a definition
        // needs an empty stack.
        return Open({FaceBlock, nullptr, &entities->faces.back()});
    }

    bool PointsLine(bool loop, const std::vector<std::string>& words)
    {
        if (m_Stack.empty() || m_Stack.back().kind != FaceBlock)
            return Refuse("loops and polygons belong in a face");
        // The keyword itself is not counted: "loop" with 12 numbers gives 4 points, and "loop"
        // alone adds an empty loop.
        if ((words.size() - 1) % 3 != 0)
            return Refuse("points are three numbers each");
        const std::size_t count = (words.size() - 1) / 3;
        // Checked before the vector is allocated, against the total over the whole file.
        if (m_PointCount + count > kMaxPoints)
            return Refuse("too many points");
        m_PointCount += count;
        std::vector<Point3> points(count);
        for (std::size_t k = 0; k < count; ++k)
        {
            if (!ToDouble(words[1 + 3 * k], points[k].x) || !ToDouble(words[2 + 3 * k], points[k].y) ||
                !ToDouble(words[3 + 3 * k], points[k].z))
                return Refuse("bad point value");
        }
        Face& face = *m_Stack.back().face;
        (loop ? face.loops : face.polygons).push_back(std::move(points));
        return true;
    }

    std::string& m_Error;
    std::string m_Reason;
    std::shared_ptr<Model> m_Model = std::make_shared<Model>();
    std::vector<Block> m_Stack;
    std::map<std::string, int> m_Materials;
    std::map<std::string, int> m_Definitions;
    std::vector<Placement*> m_Instances;
    std::size_t m_EntityCount = 0;
    std::size_t m_PointCount = 0;
};

// Gives a face without polygons a copy of its loops, so readers of the model can rely on polygons
// alone. Instances are not followed, so a definition that names itself causes no endless
// recursion; ParseModel runs this on each definition's body instead.
void FillMeshes(Entities& entities)
{
    for (Face& face : entities.faces)
    {
        if (face.polygons.empty())
            face.polygons = face.loops;
    }
    for (Placement& group : entities.groups)
        FillMeshes(*group.body);
}

} // namespace

std::shared_ptr<const Model> ParseModel(const std::string& text, std::string& error)
{
    error.clear();
    std::shared_ptr<const Model> model = Parser(error).Parse(text);
    if (!model)
        return nullptr;
    // The cast is allowed because Parser created the Model as a non-const object. The Parser is
    // gone by now, so nobody else holds the model while it is completed.
    std::shared_ptr<Model> filled = std::const_pointer_cast<Model>(model);
    FillMeshes(*filled->top);
    for (auto& body : filled->definitions)
        FillMeshes(*body);
    return model;
}

std::string NativePath(const std::wstring& path)
{
    std::string out;
    for (wchar_t w : path)
    {
        uint32_t c = static_cast<uint32_t>(w == L'\\' ? L'/' : w);
        // Values beyond the last Unicode code point become U+FFFD, so the four-byte form below is
        // enough for what remains. As an example of the two-byte form, U+00E9 gives C3 A9.
        if (c > 0x10FFFF)
            c = 0xFFFD;
        if (c < 0x80)
            out.push_back(static_cast<char>(c));
        else if (c < 0x800)
        {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        else if (c < 0x10000)
        {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        else
        {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::shared_ptr<const Model> LoadModelFile(const std::wstring& path, std::string& error)
{
    // Non-blocking open, so that a FIFO is refused at once instead of waiting for a writer.
    const int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        error = "cannot open the file";
        return nullptr;
    }
    struct stat info;
    // fstat looks at the open descriptor and not the path, so the file checked is the file read,
    // even if the path is replaced in between.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<unsigned long long>(info.st_size) > kMaxFileBytes)
    {
        ::close(fd);
        error = "not a regular file of at most 8 MiB";
        return nullptr;
    }
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    // read may return less than was asked for, hence the loop. It never asks for more than the
    // size checked above, so a file that grows meanwhile stays within the limit.
    while (done < text.size())
    {
        const ssize_t got = ::read(fd, &text[done], text.size() - done);
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    // Cuts off the NUL filler left when the file turned out shorter than fstat said; the parser
    // would refuse those bytes.
    text.resize(done);
    return ParseModel(text, error);
}

} // namespace SkpReader
