// ASmartAssembly: what a packed assembly file carries: a document and the id of its assembly element.
#pragma once

#include <ZymCoreData/AObject.h>
#include <ZymCoreData/AObjectId.h>

namespace ZymCore
{

class ADocument;

// Lives for one save or load. The document is borrowed, never owned: writing writes it whole under
// "m_Document"; reading reads into it in place, so a reader sets it first (without one, reading
// asserts "Serialize meets NULL pointer" and only the id is read). The XML form is the element
// "ASmartAssembly" holding m_Document, then m_AssemblyId.
class ASmartAssembly : public AObject
{
    ZYM_OBJECT(ASmartAssembly, AObject)

public:
    ASmartAssembly();
    ASmartAssembly(ADocument* document, AObjectId assemblyId);
    ~ASmartAssembly() override;

    ADocument* GetDocument() const { return m_Document; }
    void SetDocument(ADocument* document) { m_Document = document; }
    const AObjectId& GetAssemblyId() const { return m_AssemblyId; }
    void SetAssemblyId(const AObjectId& id) { m_AssemblyId = id; }

private:
    ADocument* m_Document;
    AObjectId m_AssemblyId;
};

} // namespace ZymCore
