// Document: a core document for host programs: create, open, save, load components, place and
// connect instances, regenerate.
#pragma once

#include <ZymoraFoundation/APIObject.h>
#include <ZymoraFoundation/Element.h>
#include <ZymoraFoundation/ElementTable.h>
#include <ZymoraFoundation/InstanceElement.h>

#include <map>
#include <memory>
#include <string>

namespace ZymCore
{
class ADocument;
}

namespace Zymora
{
namespace API
{

// Empty until Create. Copies share the core document and each has its own copy of the component
// cache (file name as passed, byte by byte, to the id loading it produced). Calls other than Create
// on an empty wrapper post the nil-object message and give the neutral result (false, -1, 0 or an
// empty wrapper).
class Document : public APIObject<std::shared_ptr<ZymCore::ADocument>>
{
public:
    Document();
    Document(const Document& other);
    Document& operator=(const Document& other);
    ~Document() override;

    // Holds a new core document with its system tables; the component cache is kept.
    void Create();
    // Empties the document and starts it again with one database view; true.
    bool NewDocument();
    // Raises the close event and empties the document; its tables stay.
    void CloseDocument();
    // One compressed record of the document's XML. Written beside the target and moved over it once
    // complete, so a failed save leaves an earlier file as it was.
    bool SaveDocument(const char* fileName);
    // Replaces the content with the file's; false, leaving the document as it was, when the file is
    // unreadable or not a document.
    bool OpenDocument(const char* fileName);

    // The element's new id (the add event is raised); -1 when the core refuses it.
    int AddElement(const Element& element);
    // Removes the element and what depends on it; an id that names nothing does nothing.
    void RemoveElement(int id);
    Element FindElement(int id);
    // The id of the type element a packed model (".zsmm" in the name) or packed assembly (".zsam")
    // yields; 0 for any other name or a file that yields nothing. With useCache, a name loaded before
    // gives its id without reading. Every load of id 1 or more is cached under the name.
    int LoadComponent(const char* fileName, bool useCache);
    // A new instance of a procedural or assembly element, not yet in the document; empty for any
    // other id.
    InstanceElement CreateInstance(int typeElementId) const;
    // Use ElementTable::InstanceElementTableId or TypeElementTableId; empty for other ids.
    ElementTable FindElementTable(int tableId) const;
    // Connects two placed instances with the connector model of the packed file; the id of the
    // connector instance it creates, or -1.
    int AddConnectorElement(int firstInstanceId, int secondInstanceId, const char* connectorFile);
    // Hints (1 generic, 2 geometry, 4 style, 8 transform): 0 does nothing; 1 regenerates the element
    // alone; others regenerate it and its dependents. The update event follows unless hints are 0.
    void Regenerate(const Element& element, unsigned int hints);

private:
    std::map<std::string, long> m_Cache;
};

} // namespace API
} // namespace Zymora
