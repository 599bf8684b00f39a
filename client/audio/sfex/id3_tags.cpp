#include "client/audio/sfex/id3_tags.h"

namespace sfex::mpg123 {

ID3v1::ID3v1(const mpg123_id3v1*) {}
ID3v1::~ID3v1() = default;

ID3v2::ID3v2(const mpg123_id3v2*) {}
ID3v2::~ID3v2() = default;

} // namespace sfex::mpg123
