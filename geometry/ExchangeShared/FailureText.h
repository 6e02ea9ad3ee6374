// FailureText: what a translator or mesher raised, in the words the exchange services give it. In this
// header alone, so that the checking programs, which link nothing of ours, word it as the plug-ins do.
#pragma once

#include <Standard_Failure.hxx>

#include <exception>
#include <string>

namespace ZymCore
{
namespace Exchange
{

// Called while an exception is handled: "<failed> (<kind>: <message>)", or `failed` alone for an
// exception that tells nothing, e.g. "the translator failed (Standard_OutOfRange: index)".
inline std::string FailureText(const char* failed)
{
    try
    {
        throw;
    }
    catch (const Standard_Failure& failure)
    {
        const char* message = failure.GetMessageString();
        return std::string(failed) + " (" + failure.DynamicType()->Name() +
               (message && *message ? std::string(": ") + message : std::string()) + ")";
    }
    catch (const std::exception& e)
    {
        return std::string(failed) + " (" + e.what() + ")";
    }
    catch (...)
    {
        return failed;
    }
}

} // namespace Exchange
} // namespace ZymCore
