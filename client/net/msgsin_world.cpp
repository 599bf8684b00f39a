// The world object segments: area files and titles, piles, planets and their
// detail, commerce and removal, fields, tile definitions, things, tile sets
// and doors. None answers the server. The dispatch table refuses a segment
// shorter than the layout written above each handler; in_door checks its
// count against the length itself.

#include "client/net/msgsin.h"

#include "client/world/map.h"
#include "client/runtime/fatal_error.h"
#include "client/world/starnet.h"
#include "client/stretch/tileset_table.h"
#include "client/world/textlog.h"
#include "client/world/world_objects.h"
#include "trellum/format.h"
#include "trellum/text.h"

#include <array>
#include <new>

namespace {

constexpr std::int32_t highestQuadrant = 31;
constexpr std::size_t fixedNameSize = 16;

bool quadrant_in_range(std::int32_t qx, std::int32_t qy)
{
    return qx >= 1 && qx <= highestQuadrant && qy >= 1 && qy <= highestQuadrant;
}

// A 16-byte name field: up to its first 0 byte, all 16 bytes when it has none.
std::string fixed_name(SegmentReader& reader)
{
    const std::string bytes = reader.bytes(fixedNameSize);
    return bytes.substr(0, bytes.find('\0'));
}

} // namespace

// 24: quadrant x u16, quadrant y u16, file name (text) at 4.
void in_area_filename(SegmentReader& reader)
{
    const std::int32_t qx = reader.u16();
    const std::int32_t qy = reader.u16();
    const std::string name = reader.text();
    if (reader.reportShort("in_area_filename"))
        return;
    log_msg("in_area_filename() x=%d y=%d", qx, qy);
    if (!quadrant_in_range(qx, qy))
        return;
    // One record per quadrant: a later file name for a quadrant already held
    // is dropped, so the list never holds more than the galaxy's 31 x 31
    // quadrants however often a server repeats the segment. A record added for
    // every segment grew the list, and every walk of it, without end for as
    // long as the client ran. The record kept is the quadrant's oldest, the
    // one the area load reads, with its first file name and every title sent
    // since, as a title goes to every record of its quadrant.
    for (const AreaRecord* area = area_records; area != nullptr; area = area->next)
        if (area->quadrant_x == qx && area->quadrant_y == qy && area->z == 0)
            return;
    auto* area = new (std::nothrow) AreaRecord();
    if (area == nullptr) {
        CVAClient::fatalError("Failed to create new area!", kMsgsinSource, false);
        return;
    }
    area->quadrant_x = qx;
    area->quadrant_y = qy;
    area->z = 0;
    area->file_name = name;
    area->next = area_records;
    area_records = area;
}

// 25: quadrant x u16, quadrant y u16, title (text) at 4.
void in_area_title(SegmentReader& reader)
{
    const std::int32_t qx = reader.u16();
    const std::int32_t qy = reader.u16();
    const std::string title = reader.text();
    if (reader.reportShort("in_area_title"))
        return;
    log_msg("in_area_title() x=%d y=%d", qx, qy);
    if (!quadrant_in_range(qx, qy))
        return;
    bool found = false;
    for (AreaRecord* area = area_records; area != nullptr; area = area->next)
        if (area->quadrant_x == qx && area->quadrant_y == qy) {
            area->title = title;
            found = true;
        }
    if (!found)
        print_text(Trellum::format("Error, Couldn't update area's title. Quad [%d,%d].", qx, qy).c_str());
}

// 26, 12 bytes: x u16, y u16, z u16, item id u32, quantity u16.
void in_pile(SegmentReader& reader)
{
    const std::int32_t x = reader.u16();
    const std::int32_t y = reader.u16();
    const std::int32_t z = reader.u16();
    const std::int32_t id = reader.u32();
    const std::int32_t quantity = reader.u16();
    if (reader.reportShort("in_pile"))
        return;
    set_current_function("in_pile");
    log_msg("in_pile() id=%d x=%d y=%d z=%d quant=%d", id, x, y, z, quantity);
    update_pile(id, x, y, z, quantity);
    set_current_function("in_pile_exit");
}

// 29, 74 bytes: planet id u32, name 16 bytes, kind u8, level u8, colour u16,
// life population u16, life name 16 bytes, eight sale item ids u32.
void in_planet_detail(SegmentReader& reader)
{
    PlanetDetail detail;
    detail.id = reader.u32();
    detail.name = fixed_name(reader);
    detail.kind = reader.u8();
    detail.level = reader.u8();
    detail.colour = reader.u16();
    detail.life_population = reader.u16();
    detail.life_name = fixed_name(reader);
    std::string sale;
    for (std::int32_t& id : detail.sale_ids) {
        id = reader.u32();
        sale += Trellum::format("%d,", id);
    }
    if (reader.reportShort("in_planet_detail"))
        return;
    log_msg("in_planet_detail() id=%d type=%d level=%d color=%d life_pop=%d life_name='%s' sell=[%s]", detail.id,
            detail.kind, detail.level, detail.colour, detail.life_population, detail.life_name.c_str(),
            Trellum::trimRight(sale, ",").c_str());
    update_planet_detail(detail);
}

// 30, 10 bytes: planet id u32, x u16, y u16, z u16.
void in_planet(SegmentReader& reader)
{
    const std::int32_t id = reader.u32();
    const std::int32_t x = reader.u16();
    const std::int32_t y = reader.u16();
    const std::int32_t z = reader.u16();
    if (reader.reportShort("in_planet"))
        return;
    log_msg("in_planet() id=%d x=%d y=%d z=%d", id, x, y, z);
    Planet* planet = find_or_create_planet(id);
    if (planet == nullptr)
        return;
    planet->x = x;
    planet->y = y;
    planet->z = z;
}

// 35, 6 bytes: planet id u32, item id u16.
void in_planet_commerce(SegmentReader& reader)
{
    const std::int32_t planet = reader.u32();
    const std::int32_t item = reader.u16();
    if (reader.reportShort("in_planet_commerce"))
        return;
    log_msg("in_planet_commerce() planet=%d item=%d", planet, item);
    update_planet_commerce(planet, item);
}

// 41, 15 bytes: x u16, y u16, z u8, radius u16, kind u16, age u16, value 1
// u16, value 2 u16.
void in_field(SegmentReader& reader)
{
    const std::int32_t x = reader.u16();
    const std::int32_t y = reader.u16();
    const std::int32_t z = reader.u8();
    const std::int32_t radius = reader.u16();
    const std::int32_t kind = reader.u16();
    const std::int32_t age = reader.u16();
    const std::int32_t value1 = reader.u16();
    const std::int32_t value2 = reader.u16();
    if (reader.reportShort("in_field"))
        return;
    log_msg("in_field() x=%d y=%d z=%d r=%d type=%d age=%d n1=%d n2=%d", x, y, z, radius, kind, age, value1, value2);
    update_field(x, y, z, radius, kind, age, value1, value2);
}

// 42, 74 bytes: definition id u16, then 36 tile codes u16, six rows of six.
void in_tile_definition(SegmentReader& reader)
{
    const std::int32_t id = reader.u16();
    std::array<std::int32_t, 36> codes{};
    for (std::int32_t& code : codes)
        code = reader.u16();
    if (reader.reportShort("in_tile_definition"))
        return;
    log_msg("in_tile_definition() id=%d", id);
    receive_tile_definition(id, codes);
}

// 43, 11 bytes: x u16, y u16, z u16, size u16, barrier u8, image id u8,
// animation delay u8.
void in_thing(SegmentReader& reader)
{
    const std::int32_t x = reader.u16();
    const std::int32_t y = reader.u16();
    const std::int32_t z = reader.u16();
    const std::int32_t size = reader.u16();
    const std::int32_t barrier = reader.u8();
    const std::int32_t image = reader.u8();
    const std::int32_t delay = reader.u8();
    if (reader.reportShort("in_thing"))
        return;
    log_msg("in_thing() x=%d y=%d z=%d size=%d barrier=%d img_id=%d animation=%d", x, y, z, size, barrier, image,
            delay);
    add_thing(x, y, z, size, barrier, image, delay);
}

// 69, 2 bytes: planet id u16.
void in_planet_gone(SegmentReader& reader)
{
    const std::int32_t id = reader.u16();
    if (reader.reportShort("in_planet_gone"))
        return;
    log_msg("in_planet_gone() id=%d", id);
    remove_planet(id);
}

// 70: first tile id u16, tile count u16, width u16, file name (text) at 6.
void in_tileset(SegmentReader& reader)
{
    const std::int32_t first = reader.u16();
    const std::int32_t count = reader.u16();
    const std::int32_t width = reader.u16();
    std::string name = reader.text();
    if (reader.reportShort("in_tileset"))
        return;
    const std::size_t strip = name.find("_strip");
    if (strip != std::string::npos)
        name.resize(strip);
    log_msg("in_tileset() start_id=%d count=%d width=%d filename='%s'", first, count, width, name.c_str());
    add_tile_range(name, first, count, width);
}

// 76: door count n u16, then n / 2 pairs of two u16 values.
void in_door(SegmentReader& reader)
{
    const std::int32_t count = reader.u16();
    if (reader.reportShort("in_door"))
        return;
    if (count % 2 != 0) {
        log_msg_warning("in_door() We got a non-even data in_door!");
        return;
    }
    std::string data;
    for (std::int32_t pair = 0; pair < count / 2; ++pair) {
        const std::int32_t a = reader.u16();
        const std::int32_t b = reader.u16();
        if (reader.failed())
            break;
        data +=  Trellum::format("%d:%d,", a, b);
    }
    if (reader.reportShort("in_door"))
        return;
    log_msg("in_door() count=%d data=[%s]", count, Trellum::trimRight(data, ",").c_str());
}
