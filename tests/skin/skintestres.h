#pragma once
// Resource ids of the skin kit's tests.
#define IDD_SKIN_PLAIN 100     // an empty dialog for skinned dialogs with or without a description
#define IDD_SKIN_MODAL 101     // for the modal loop (Escape)
#define IDD_SKIN_LOGIN 102     // a combo box and a password edit, as the login dialog has
#define IDC_SKIN_EDIT 1001
#define IDC_SKIN_COMBO 1002
#define IDC_SKIN_PASSWORD 1003
