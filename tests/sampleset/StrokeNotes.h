#pragma once
// The score model's stroke notes: the note a taal's stroke identifier plays (0 for "no stroke"). The
// sample set must have a stroke on every one of these notes in the kit the identifier belongs to:
// identifiers below 1000 the first kit (tabla), from 1000 the second (pakhawaj).

#include <utility>
#include <vector>

inline const std::vector<std::pair<int, int>>& StrokeNotes() {
    static const std::vector<std::pair<int, int>> table = {
        {0, 0},      {1, 94},     {2, 92},     {3, 101},    {4, 104},    {5, 102},    {6, 97},
        {7, 111},    {8, 106},    {9, 107},    {10, 108},   {11, 115},   {12, 61},    {13, 73},
        {14, 49},    {15, 109},   {16, 113},   {17, 110},   {18, 112},   {19, 114},   {20, 37},
        {21, 121},   {22, 118},   {23, 119},   {24, 115},   {25, 116},   {26, 13},    {27, 25},
        {28, 120},   {29, 85},    {31, 0},     {1000, 0},   {1001, 61},  {1002, 61},  {1003, 49},
        {1004, 37},  {1005, 25},  {1006, 109}, {1007, 110}, {1008, 111}, {1009, 112}, {1010, 13},
        {1011, 122}, {1012, 85},  {1013, 73},  {1014, 92},  {1015, 101}, {1016, 94},  {1017, 107},
    };
    return table;
}
