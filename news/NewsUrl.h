#pragma once

#include "BuildSettings.h"

// The address of the software news: the maker's news server on port 80.
inline constexpr char NewsUrl[] = "http://" GP_NEWS_HOST "/apis/softnews.php?SoftCode=0001.1";
