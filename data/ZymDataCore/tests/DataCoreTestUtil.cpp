// The document-model tests' probe classes, event recorder and table ids.
#include "DataCoreTestUtil.h"

#include <ZymCoreData/AObjectImpl.h>
#include <ZymCoreData/AParameterItemSet.h>
#include <ZymCoreData/AScriptContent.h>
#include <ZymDataCore/AAddElementEvent.h>
#include <ZymDataCore/ACloseDocumentEvent.h>
#include <ZymDataCore/AElementTable.h>
#include <ZymDataCore/ALoadDocumentEvent.h>
#include <ZymDataCore/ARelationContext.h>
#include <ZymDataCore/ARemoveElementEvent.h>
#include <ZymDataCore/ASaveDocumentEvent.h>
#include <ZymDataCore/ASelectElementEvent.h>
#include <ZymDataCore/AUpdateDocumentEvent.h>
#include <ZymDataCore/AUpdateElementEvent.h>
#include <ZymDataCore/AUpdateElementPropertyEvent.h>
#include <ZymDataCore/AUndoSetter.h>
#include <ZymVizData/AGroupEntity.h>
#include <ZymVizData/AMeshListEntity.h>
#include <ZymVizData/ATopoEntity.h>

#include <cmath>

namespace ZymTest
{

// Gives the document-model tests their shared tools: identities for the probe classes, a recorder
// that turns document events into text lines, helpers that reduce tables and entities to values
// easy to compare, and a routine that fills a document with known content. The recorder registers
// its observers on construction and passes every event through Record, so its lines stand in the
// order the events arrived. It must stay alive and in place while it is registered, because the
// callbacks hold its address.
ZYM_OBJECT_IDENTITY_IMPL(ProbeStyle, L"ProbeStyle")
ZYM_OBJECT_IDENTITY_IMPL(ProbeType, L"ProbeType")
ZYM_OBJECT_IDENTITY_IMPL(ProbeSubType, L"ProbeSubType")
ZYM_OBJECT_IDENTITY_IMPL(ProbeInstance, L"ProbeInstance")
ZYM_OBJECT_IDENTITY_IMPL(ProbeSubView, L"ProbeSubView")
ZYM_OBJECT_IDENTITY_IMPL(CountingType, L"CountingType")
ZYM_OBJECT_IDENTITY_IMPL(LinkedInstance, L"LinkedInstance")

void LinkedInstance::GetRelations(ARelationContext& context) const
{
    // An instance whose type is still the invalid id reports no InstanceOf relation; the connected
    // and owned ids below are passed on unfiltered.
    if (!(type == AObjectId::InvalidObjectId))
        context.AddRelationId(AAtomRelation::InstanceOf, this, type);
    for (const AObjectId& id : connected)
        context.AddRelationId(AAtomRelation::ConnectedTo, this, id);
    for (const AObjectId& id : owned)
        context.AddRelationId(AAtomRelation::Owns, this, id);
}

namespace
{

std::string Id(const std::shared_ptr<AElement>& element)
{
    // An event may carry an empty element pointer; the word "null" keeps the line readable and
    // avoids dereferencing it.
    return element ? std::to_string(long(element->GetId())) : std::string("null");
}

} // namespace

// The signals are shared by the whole process, so events of other documents arrive here too; the
// watched pointer is kept to tell them apart in Record.
EventRecorder::EventRecorder(const ADocument* watched) : m_pWatched(watched)
{
    m_Handles.push_back(ACloseDocumentEvent::RegisterObserver([this](ACloseDocumentEvent& e)
                                                              { Record(e.GetDocument(), "close"); }));
    m_Handles.push_back(ALoadDocumentEvent::RegisterObserver([this](ALoadDocumentEvent& e)
                                                             { Record(e.GetDocument(), "load"); }));
    m_Handles.push_back(ASaveDocumentEvent::RegisterObserver([this](ASaveDocumentEvent& e)
                                                             { Record(e.GetDocument(), "save"); }));
    m_Handles.push_back(AUpdateDocumentEvent::RegisterObserver(
        [this](AUpdateDocumentEvent& e) { Record(e.GetDocument(), "update-document"); }));
    m_Handles.push_back(AAddElementEvent::RegisterObserver(
        [this](AAddElementEvent& e) { Record(e.GetDocument(), "add " + Id(e.GetElement())); }));
    m_Handles.push_back(ARemoveElementEvent::RegisterObserver(
        [this](ARemoveElementEvent& e)
        {
            // Tells whether the document still finds the element while the event is being raised.
            // Pointers are compared, so a different object under the same id counts as gone.
            const bool found = e.GetDocument() && e.GetElement() &&
                               e.GetDocument()->FindElement(e.GetElement()->GetId()) == e.GetElement();
            Record(e.GetDocument(), "remove " + Id(e.GetElement()) + (found ? " found" : " gone"));
        }));
    m_Handles.push_back(AUpdateElementEvent::RegisterObserver(
        [this](AUpdateElementEvent& e)
        { Record(e.GetDocument(), "update " + Id(e.GetElement()) + " " + std::to_string(e.GetHint())); }));
    m_Handles.push_back(AUpdateElementPropertyEvent::RegisterObserver(
        [this](AUpdateElementPropertyEvent& e)
        { Record(e.GetDocument(), "property " + Id(e.GetElement())); }));
    m_Handles.push_back(ASelectElementEvent::RegisterObserver(
        [this](ASelectElementEvent& e)
        {
            // The ids are turned into text at once because the event only refers to the raiser's
            // set. An empty selection gives just "select"; ids 100002 and 100005 give "select
            // 100002 100005".
            std::string line = "select";
            for (const AObjectId& id : e.GetElementIds())
                line += " " + std::to_string(long(id));
            Record(e.GetDocument(), line);
        }));
}

EventRecorder::~EventRecorder()
{
    // The signals outlive the recorder, so a callback left connected would run on a destroyed
    // object.
    for (AEventHandle& handle : m_Handles)
        handle.Disconnect();
}

void EventRecorder::Record(const ADocument* document, const std::string& line)
{
    // With a watched document, a line from another one gets a prefix, as in "other add 100002".
    // With a null watched pointer every line is stored as it is.
    m_Lines.push_back(m_pWatched && document != m_pWatched ? "other " + line : line);
}

std::string TableIds(const ADocument& document, AObjectId tableId)
{
    const std::shared_ptr<AElementTable> table = document.FindTable(tableId);
    // A missing table gets its own text so that it differs from an empty table, which gives an
    // empty string.
    if (!table)
        return "<no table>";
    std::string text;
    for (const AObjectId& id : table->GetElementIds())
        text += (text.empty() ? "" : " ") + std::to_string(long(id));
    return text;
}

// Counts faces through nested groups: a group holding a 6-face entity and a group with a 3-face
// one gives 9. An empty pointer, a topo entity without a face list and other kinds of entity count
// 0.
int FaceCount(const std::shared_ptr<AEntity>& entity)
{
    if (const auto topo = std::dynamic_pointer_cast<ATopoEntity>(entity))
        return topo->GetFaces() ? static_cast<int>(topo->GetFaces()->GetItems().size()) : 0;
    int faces = 0;
    if (const auto group = std::dynamic_pointer_cast<AGroupEntity>(entity))
        for (const std::shared_ptr<AEntity>& member : group->GetAll())
            faces += FaceCount(member);
    return faces;
}

::testing::AssertionResult IsEntity(const std::shared_ptr<AEntity>& entity, int faces,
                                    const AMath::Vector3& min, const AMath::Vector3& max)
{
    // Must come first: FaceCount gives 0 for an empty pointer, so with 0 faces expected the code
    // would go on to dereference it for the box.
    if (!entity)
        return ::testing::AssertionFailure() << "no entity";
    if (FaceCount(entity) != faces)
        return ::testing::AssertionFailure() << FaceCount(entity) << " faces, expected " << faces;
    const AMath::Vector3 low = entity->GetBBox().getMinimum(), high = entity->GetBBox().getMaximum();
    // Each of the six box bounds may differ from the expected one by up to 0.2 either way: for an
    // expected 0, a bound of -0.15 passes and 0.25 fails.
    const double gaps[] = {low.x - min.x,  low.y - min.y,  low.z - min.z,
                           high.x - max.x, high.y - max.y, high.z - max.z};
    for (double gap : gaps)
        if (std::fabs(gap) > 0.2)
            return ::testing::AssertionFailure()
                   << "box (" << low.x << ", " << low.y << ", " << low.z << ") - (" << high.x << ", "
                   << high.y << ", " << high.z << ")";
    return ::testing::AssertionSuccess();
}

} // namespace ZymTest

namespace ZymTest
{

// Adds a type with parameters and a script, a generic element and a plain one, and leaves a gap in
// the ids where a fourth element was removed.
void FillDocument(ADocument& document)
{
    document.New();
    // Keeps the additions and the removal below out of the undo list. Recording is switched on
    // when the function returns, even if it was off before.
    AUndoSetter setter(&document);
    auto bolt = std::make_shared<ATypeElement>();
    // The accented letter and the markup characters make the name a test of encoding and escaping
    // when the document is written as XML.
    bolt->SetName(L"Bolt \u00e9<&>");
    bolt->SetStable(true);
    bolt->SetTypeGuid(L"9a1c3f0e-5b7d-4e21-8f6a-0c2d4e6f8a1b");
    AParameterItemSet& parameters = *bolt->GetParameters();
    // The four parameters each have a different value type: double, string, bool and vector.
    AParameterItemSet::AddParameterValue<AGenericValueT<double, AdNumericTrait<double, 3>>>(parameters,
                                                                                            L"Length", 12.5);
    AParameterItemSet::AddParameterValue<AGenericValueT<std::wstring, AdStringTrait>>(parameters, L"Thread",
                                                                                      L"M6 fine");
    AParameterItemSet::AddParameterValue<AGenericValueT<bool, AdNumericTrait<bool, 2>>>(parameters, L"Hollow",
                                                                                        true);
    AParameterItemSet::AddParameterValue<AGenericValueT<AMath::Vector3, AdConnectPointTrait>>(
        parameters, L"Head", AMath::Vector3(0, 0, 12.5));
    bolt->GetScriptContent()->m_Language = L"Lua";
    bolt->GetScriptContent()->m_Content =
        L"if theParameterItem:GetId() == \"Length\" then theContext:Succeed() end";
    document.AddElement(bolt, true);
    auto settings = std::make_shared<AGenericElement>();
    settings->SetName(L"Settings");
    document.AddElement(settings, true);
    // The id is kept for the removal at the end. That waits until Plain has been added, so Plain
    // cannot be given this id and the gap lies between two living elements.
    const AObjectId removed = document.AddElement(std::make_shared<AElement>(), true);
    auto plain = std::make_shared<AElement>();
    plain->SetName(L"Plain");
    document.AddElement(plain, true);
    document.RemoveElement(removed, true);
}

} // namespace ZymTest
