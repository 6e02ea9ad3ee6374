// The global functions and the value classes of the Lua binding.
#include "AInitialize.h"
#include "AScriptString.h"

#include <ZymCoreService/AMessageBoxService.h>
#include <ZymCoreStr/AStringUtil.h>
#include <ZymoraFoundation/AABox.h>
#include <ZymoraFoundation/Application.h>
#include <ZymoraFoundation/ColorValue.h>
#include <ZymoraFoundation/Quaternion.h>
#include <ZymoraFoundation/Vector2.h>
#include <ZymoraFoundation/Vector3.h>
#include <ZymoraFoundation/Vector3List.h>

#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

#include <cstring>
#include <string>

using namespace Zymora::API;

namespace
{

// A message box shows a screenful: a longer caption or text is cut to this many bytes before it is
// widened, so that a script's long string costs nothing past its own.
constexpr std::size_t kMessageBoxBytes = std::size_t(1) << 16;

// Widens a script's UTF-8 text for the message box, doing a bounded amount of work however long
// the text is.
std::wstring BoxText(const char* text)
{
    // A null pointer counts as empty text; strnlen below must not be given one.
    if (!text)
        return std::wstring();
    // Looking one byte past the bound tells a text that just fits from a longer one: 65536 bytes
    // give 65536 and pass whole, while anything longer gives 65537 and is cut.
    std::size_t length = strnlen(text, kMessageBoxBytes + 1);
    if (length <= kMessageBoxBytes)
        return ZymCore::AStringUtil::Utf82W(text);
    // Cut before the character the bound falls in: UTF-8 continuation bytes are 10xxxxxx.
    length = kMessageBoxBytes;
    // text[length] is the first byte to be dropped. If it continues a character, the cut moves
    // back to that character's lead byte, which is dropped too. A three-byte character at offsets
    // 65534 to 65536 moves the cut from 65536 to 65534.
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    // The kept part has no terminator of its own, so it is copied by length. The ellipsis is added
    // after the cut and shows the reader that text is missing.
    return ZymCore::AStringUtil::Utf82W(std::string(text, length)) + L"\u2026";
}

// Caption first, as scripts call it; the text and caption are UTF-8.
int MessageBox(Zymora::Lua::AScriptString caption, Zymora::Lua::AScriptString text)
{
    // The number that Ask returns goes back to the script as the result of the call.
    return ZymCore::AMessageBoxService::Ask(BoxText(caption.text), BoxText(text.text));
}

void Trace(Zymora::Lua::AScriptString text)
{
    // The text is passed on as it is, without the length bound that MessageBox applies.
    Application::Trace(text.text);
}

} // namespace

namespace Zymora
{
namespace Lua
{

void AInitializeGlobals::InitGlobals(lua_State* L)
{
    // Without a module name both functions become globals, called from a script as plain
    // MessageBox(...) and Trace(...).
    luabind::module(L)[luabind::def("MessageBox", &MessageBox), luabind::def("Trace", &Trace)];
}

void AInitializeMath::InitMath(lua_State* L)
{
    using luabind::class_;
    using luabind::constructor;
    // Fields of class type are reached in place, so b.minPt.x = 9 changes the box itself. The
    // operators take the vector on the left: Vector3(1, 2, 3) * 3 works, 2 * Vector3(1, 2, 3) is
    // an error. The right operand chooses between the two products: a vector multiplies field by
    // field, a number scales. In const_self * double() the value is a placeholder and its type
    // alone matters. normalize changes the vector and returns its former length: (0, 3, 4) gives 5
    // and becomes (0, 0.6, 0.8).
    luabind::module(L)[class_<Quaternion>("Quaternion")
                           .def(constructor<>())
                           .def(constructor<double, double, double, double>())
                           .def_readwrite("w", &Quaternion::w)
                           .def_readwrite("x", &Quaternion::x)
                           .def_readwrite("y", &Quaternion::y)
                           .def_readwrite("z", &Quaternion::z),
                       class_<AABox>("AABox")
                           .def(constructor<>())
                           .def(constructor<const Vector3&, const Vector3&>())
                           .def_readwrite("minPt", &AABox::minPt)
                           .def_readwrite("maxPt", &AABox::maxPt),
                       class_<ColorValue>("ColorValue")
                           .def(constructor<>())
                           .def(constructor<double, double, double, double>())
                           .def_readwrite("r", &ColorValue::r)
                           .def_readwrite("g", &ColorValue::g)
                           .def_readwrite("b", &ColorValue::b)
                           .def_readwrite("a", &ColorValue::a),
                       class_<Vector3List>("Vector3List")
                           .def(constructor<>())
                           .def("Add", &Vector3List::Add)
                           .def("Size", &Vector3List::Size),
                       class_<Vector3>("Vector3")
                           .def(constructor<>())
                           .def(constructor<double, double, double>())
                           .def_readwrite("x", &Vector3::x)
                           .def_readwrite("y", &Vector3::y)
                           .def_readwrite("z", &Vector3::z)
                           .def("length", &Vector3::length)
                           .def("distance", &Vector3::distance)
                           .def("dotProduct", &Vector3::dotProduct)
                           .def("normalize", &Vector3::normalize)
                           .def("crossProduct", &Vector3::crossProduct)
                           .def("angleBetween", &Vector3::angleBetween)
                           .def(luabind::const_self + luabind::other<const Vector3&>())
                           .def(luabind::const_self - luabind::other<const Vector3&>())
                           .def(luabind::const_self * luabind::other<const Vector3&>())
                           .def(luabind::const_self * double())
                           .def(luabind::const_self / double()),
                       class_<Vector2>("Vector2")
                           .def(constructor<>())
                           .def(constructor<double, double>())
                           .def_readwrite("x", &Vector2::x)
                           .def_readwrite("y", &Vector2::y)];
}

} // namespace Lua
} // namespace Zymora
