#pragma once
// Stand-in for the game tick until the world drawing builds it: it drains the
// incoming segments while connected and keeps the logon alive while the
// server boots.

// One game tick.
void updateGame(double elapsedSeconds);
