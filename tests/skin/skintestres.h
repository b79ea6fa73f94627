#pragma once
// Resource ids of the skin kit's tests.
#define IDD_SKIN_PLAIN 100     // an empty dialog for skinned dialogs with or without a description
#define IDD_SKIN_MODAL 101     // for the modal loop (Escape)
#define IDC_SKIN_EDIT 1001
