#pragma once
// Resource numbers of the table view's form.
#define IDD_TABLE_VIEW 140
#define IDC_TV_START 1046
#define IDC_TV_BURY 1047
#define IDC_TV_PLAY 1048
#define IDC_TV_CALL_BIG_JOKER 1049
#define IDC_TV_CALL_SMALL_JOKER 1050
#define IDC_TV_CALL_DIAMONDS 1051
#define IDC_TV_CALL_CLUBS 1052
#define IDC_TV_CALL_HEARTS 1053
#define IDC_TV_CALL_SPADES 1054
#define IDC_TV_PEEK_BOTTOM 1055
#define IDC_TV_ASK_TO_WATCH 1056
#define IDC_TV_PEEK_CAPTURED 1057
#define IDC_TV_PEEK_TRICK 1058
#define IDC_TV_EXCHANGE 1068
#define IDC_TV_PASS 1069
#define IDC_TV_TEST 1070
#define IDC_TV_LEVELS 1071
#define IDC_TV_AUTO_ON 1107
#define IDC_TV_AUTO_OFF 1109
#define IDC_TV_CHANGE_TABLE 1110
#define IDC_TV_TABLE_ALT 1111
#define IDC_TV_CODE_2D 1112
// The joker call buttons' icons, drawn by the skin's art program at build time.
#define IDI_TV_BIG_JOKER 260
#define IDI_TV_SMALL_JOKER 264
