#pragma once
// The tile set table: which tile set image and which position in it each
// global tile number uses, which tiles are doors, which animate, and the two
// per-tile flag tables. The network handlers fill it after each logon, the
// connection loop resets it for each new connection, the game tick steps the
// animations, and the map code, the movement test and the solid map read it.
//
// Tile numbers outside 0..4095 are neither read nor written in the flag
// tables and count as not set.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One range of tile numbers served by one tile set. An empty name means "no
// range".
struct TileRange {
    std::string name;
    int first = 0;
    int count = 0;
    int width = 0; // the tile set's width as the server sent it
};

inline constexpr int tileFlagCount = 4096;

// Clears the ranges, the animated tiles and both flag tables.
void reset_tileset_table();
// Releases everything at exit: a reset that also gives back the lists' room.
void free_tileset_table();

// The most tile sets the table holds. Appended without a bound, a server
// that sends its tile sets again and again (each area entry does) would grow
// the table, and every tile lookup's walk over it, for the whole connection.
inline constexpr std::size_t maxTileRanges = 1024;

// Filled by the network handlers.
// A range is appended while the table holds fewer than maxTileRanges, else
// it is refused (false) and the first refusal after a reset logs a warning on
// the Message channel. A range equal to one the table holds (name, first
// tile, count and width) is dropped (true): it could never be found first.
bool add_tile_range(const std::string& name, int first, int count, int width);
void add_tile_animation(int tile, int frameCount);
void set_tile_collision_flag(int tile, std::uint8_t value);
void set_tile_second_flag_for_testing(int tile, std::uint8_t value);

// A flag counts as set when its byte is positive.
bool tile_collision_flag(int tile);
bool tile_second_flag_for_testing(int tile);

// The first range, in list order, with first <= tile < first + count; an
// empty record when there is none.
TileRange find_tile_range(int tile);
// The ranges in list order; valid until the next change of the table.
const std::vector<TileRange>& tile_ranges();
// The tile's position in its tile set (the index of its meta record):
// counted from the start up to tile 224, from the end of the range from 225
// on. Below 1 means "no record" (the meta's default record is read).
std::int64_t tile_position(const TileRange& range, int tile);

// The door type of the tile's meta record; 0 for a tile outside every range.
int tile_door_type(int tile);
bool is_door_tile(int tile);

bool is_animated_tile(int tile);
// The current frame of an animated tile; 0 for a tile that does not animate.
int tile_animation_frame(int tile);
// Every animated tile's frame becomes (frame + 1) modulo its frame count; a
// frame count of 0 or less keeps the tile at frame 0.
void advance_tile_animations();
