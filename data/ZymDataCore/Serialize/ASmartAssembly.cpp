// ASmartAssembly: the carrier of a packed assembly file and its XML form.
#include <ZymDataCore/ASmartAssembly.h>

#include <ZymCoreData/AObjectImpl.h>
#include <ZymDataCore/ADocument.h>

namespace ZymCore
{

// Pairs a document with the id of one assembly in it, so that both travel as a single object
// through the XML streams, with one member list for saving and loading.
ZYM_OBJECT_IDENTITY_IMPL(ASmartAssembly, L"ASmartAssembly")
ZYM_OBJECT_SERIALIZE_IMPL(ASmartAssembly)

template <class ZymStream> void ASmartAssembly::SerializeMembers(ZymStream& stream)
{
    SerializePointer(stream, ZYM_XML_NAME(L"m_Document"), m_Document);
    SerializeMember(stream, ZYM_XML_NAME(L"m_AssemblyId"), &m_AssemblyId);
}

// The invalid id marks a carrier that names no assembly yet.
ASmartAssembly::ASmartAssembly() : m_Document(nullptr), m_AssemblyId(AObjectId::InvalidObjectId) {}

ASmartAssembly::ASmartAssembly(ADocument* document, AObjectId assemblyId)
    : m_Document(document), m_AssemblyId(assemblyId)
{
}

ASmartAssembly::~ASmartAssembly() {}

} // namespace ZymCore
