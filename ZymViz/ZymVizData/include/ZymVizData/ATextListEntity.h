// ATextListEntity: a list of text labels.
#pragma once

#include <ZymVizData/AListEntity.h>

namespace ZymCore
{

// Gives the AListEntity instance for DrawTextTrait a named class identity; the trait sets ASubText
// as item type and VisitTexts as filter bit.
class ATextListEntity : public AListEntity<DrawTextTrait>
{
    ZYM_OBJECT_IDENTITY(ATextListEntity, AListEntity<DrawTextTrait>)
public:
    ATextListEntity() {}
    ATextListEntity(const ATextListEntity& other) = default;
    ATextListEntity& operator=(const ATextListEntity& other) = default;
    ~ATextListEntity() override;
};

} // namespace ZymCore
