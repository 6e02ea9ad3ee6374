// The checks every API operation makes before it touches its core object, and the value conversions
// between the API's types and the core's.
#pragma once

#include <ZymoraFoundation/ColorValue.h>
#include <ZymoraFoundation/TopoShape.h>
#include <ZymoraFoundation/ScriptCallSite.h>
#include <ZymoraFoundation/Vector3.h>

#include <AMath/ColourValue.h>
#include <AMath/Vector3.h>

#include <string>

namespace Zymora
{
namespace API
{
namespace Detail
{

// True when held; otherwise posts "Attempt to call nil object in Zymora::API::" + method as Check
// does and gives false, so the caller returns its neutral result.
bool CheckHeld(bool held, const char* method, const char* source, int line);

// The core element a wrapper may still use: none when the wrapper is empty or the element's document
// has been closed or destroyed, so that a script that kept the wrapper finds it empty.
template <class Ptr> Ptr Live(const Ptr& element)
{
    return element && !element->HasLostDocument() ? element : Ptr();
}

// Posts message as one level-3 event when ok is false (with the calling script's line during a run:
// ScriptCallSite); gives ok.
bool Check(bool ok, const std::string& message, const char* source, int line);

// The size from which the kernel takes a number for infinite (Precision::Infinite()): no argument and
// no coordinate of a result may reach it.
const double kKernelInfinite = 2e100;
// The smallest size the kernel tells from 0 (Precision::Confusion()): a length, radius or factor below
// it is refused as 0 is.
const double kKernelPrecision = 1e-7;

// Check for the arguments of an operation that gives no shape: posts "<operation>: <message>", so that a
// failed argument check names its operation as the operation's kernel failure does (Built), and no
// reader takes the message for one about a parameter of the component of the same name ("Size"). The
// failure is the run's.
bool CheckArgument(bool ok, const char* operation, const char* message, const char* source, int line);

// The result of an operation that refused its arguments: posts "<operation>: <message>" and gives a
// wrapper around a null shape, which IsNull answers without complaint; the failure is the run's unless
// the script tests the result. A refusal of a null input shape (`input`) follows from the failure that
// made the input when the script did not test that one, and is then a trace line.
TopoShape Refused(const char* operation, const std::string& message, const char* source, int line,
                  const TopoShape* input = nullptr);

// The shape a kernel operation made, as the script receives it. A failed operation (no shape, a null
// one, or one that holds no sub-shape) posts "<operation>: <why>" as Refused does, why being "the result
// is empty" for a result that holds nothing, else the reason given or "the kernel could not build the
// shape", and gives a wrapper around a null shape. A result that reaches kKernelInfinite, or that no finite
// box holds, fails so too ("the result would reach 1e+297 in size"), whatever the arguments were: the
// display and every later operation would take it for infinite. An operation cut short by a spent budget
// (AKernelBudget) posts nothing: the run's stop names its limit.
TopoShape Built(const std::shared_ptr<ZymCore::ATopoShape>& result, const char* operation, const char* why,
                const char* source, int line);

// " (Fillet at script:3)": where an empty shape came from in this run, or empty.
std::string Origin(const TopoShape& shape);

// True for a null shape, after posting "<operation>: <what> is empty (<origin>)": a trace line when the
// shape is a failed result already posted and untested, else the run's failure. False for any other
// shape, an empty wrapper included (NullShape's to report).
bool EmptyInput(const TopoShape& shape, const char* operation, const char* what, const char* source,
                int line);

// The API's own test of a shape it was given: true for an empty wrapper (after the nil-object line) or a
// null shape. Unlike the script's IsNull, it is no test of a failed result by the script.
bool NullShape(const TopoShape& shape, const char* method, const char* source, int line);

// False when widening the script's text, and the copies the core makes of it, would take more
// memory than the run has left: the run is then stopped as one that needed more than its cap, and the
// caller returns its neutral result without converting the text. True outside runs and for null.
bool Fits(const char* text);
bool Fits(const std::string& text);

// Narrow API text to the core's wide text as AScriptText widens a script's: all of a string's bytes, each
// zero byte as U+FFFD; a null pointer reads as an empty text.
std::wstring Wide(const char* text);
std::wstring Wide(const std::string& text);
std::string Narrow(const std::wstring& text);

// Each component narrowed to float going in and widened coming out, never clamped.
inline AMath::ColourValue ToCore(const ColorValue& c)
{
    return AMath::ColourValue(static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),
                              static_cast<float>(c.a));
}
inline ColorValue FromCore(const AMath::ColourValue& c)
{
    return ColorValue(c.r, c.g, c.b, c.a);
}
inline AMath::Vector3 ToCore(const Vector3& v)
{
    return AMath::Vector3(v.x, v.y, v.z);
}
inline Vector3 FromCore(const AMath::Vector3& v)
{
    return Vector3(v.x, v.y, v.z);
}

} // namespace Detail
} // namespace API
} // namespace Zymora

// Used inside an operation of a file that defines kSource: `if (!API_HELD(m_pImpl, "Class::Method"))`.
#define API_HELD(ptr, method) ::Zymora::API::Detail::CheckHeld((ptr) != nullptr, method, kSource, __LINE__)
#define API_CHECK(ok, message) ::Zymora::API::Detail::Check(ok, message, kSource, __LINE__)
// The argument check of an operation: `if (!API_ARGUMENT(radius > 0.0, "MakeSphere", "Radius ..."))`.
#define API_ARGUMENT(ok, operation, message)                                                                 \
    ::Zymora::API::Detail::CheckArgument(ok, operation, message, kSource, __LINE__)
// The refusal of an operation's argument: `if (!(radius > 0.0)) return API_REFUSED("MakeSphere", "...");`.
#define API_REFUSED(operation, message) ::Zymora::API::Detail::Refused(operation, message, kSource, __LINE__)
// The refusal of a null input shape: `if (!NoneNull(shape)) return API_REFUSED_INPUT("Fillet", "...",
// shape);`.
#define API_REFUSED_INPUT(operation, message, input)                                                         \
    ::Zymora::API::Detail::Refused(operation, message, kSource, __LINE__, &(input))
// Names the operation under way in the checks made below the API: `API_CALL("MakeLoft");`.
#define API_CALL(operation) const ::Zymora::API::ScriptCallSite::Call theCall(operation)
// The one way a kernel operation hands its result back: `return API_BUILT(result, "BooleanCut", nullptr);`.
#define API_BUILT(result, operation, why)                                                                    \
    ::Zymora::API::Detail::Built(result, operation, why, kSource, __LINE__)
