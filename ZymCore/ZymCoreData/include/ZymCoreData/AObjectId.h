// AObjectId: the identifier of an object inside a document; -1 names no object.
#pragma once

namespace ZymCore
{

// In memory the number is a long; in files it is decimal text.
class AObjectId
{
public:
    static const AObjectId InvalidObjectId;

    AObjectId() : m_Id(-1) {}
    AObjectId(long id) : m_Id(id) {}
    AObjectId(const AObjectId& other) : m_Id(other.m_Id) {}
    ~AObjectId() {}

    AObjectId& operator=(const AObjectId& other)
    {
        m_Id = other.m_Id;
        return *this;
    }

    operator long() const { return m_Id; }

    bool operator<(const AObjectId& other) const { return m_Id < other.m_Id; }
    bool operator>(const AObjectId& other) const { return m_Id > other.m_Id; }
    bool operator==(const AObjectId& other) const { return m_Id == other.m_Id; }

    AObjectId& operator++()
    {
        ++m_Id;
        return *this;
    }

    long m_Id;
};

} // namespace ZymCore
