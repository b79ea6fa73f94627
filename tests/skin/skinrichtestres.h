#pragma once
// Resource ids of the tree, rich edit and GIF tests.
#define IDC_SKINRICH_RING 300  // a cursor (fixtures/ring.cur)
#define IDB_SKINRICH_BLUE 301  // a 12 x 10 bitmap, RGB(30, 60, 200) (fixtures/blue.bmp)
#define IDD_SKINRICH_SHOW 302  // an empty dialog for the skinned dialog of --show and the builder tests
