#pragma once

// What became of a video the ad service was asked to show.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
