#pragma once
// The ID3 tag records that mpg123::readTags fills. For now they only take
// the decoder's records (null gives an empty record); their fields come with
// the tag readers.

#include <mpg123.h>

namespace sfex::mpg123 {

class ID3v1 {
public:
    ID3v1() = default;
    explicit ID3v1(const mpg123_id3v1* record);
    virtual ~ID3v1();
};

class ID3v2 : public ID3v1 {
public:
    ID3v2() = default;
    explicit ID3v2(const mpg123_id3v2* record);
    ~ID3v2() override;
};

} // namespace sfex::mpg123
