#pragma once
// The program's shared state: the module variables every window reads and writes.
// Texts start empty, numbers at 0, flags false and arrays empty, except where Main sets them.
// A variable joins here with the first window that uses it.
#include <QString>
#include <QVariant>
#include <QVector>
#include <array>

// Set by the login window on success; read by Main.
inline bool 登入成功 = false;
// The database password (the SQLCipher key) and the database file that every action opens.
inline QString 資料庫密碼;
inline QString 資料庫連線字串;

// The outcome of a procedure, with the codes of old: done, nothing found (nothing changed), or
// failed (the failure has been shown, unless the procedure says otherwise).
enum class 處理結果 : short { 完成 = 0, 查無資料 = 1, 失敗 = 9 };

// Print criteria: three from/to pairs that a window sets just before a report starts.
inline QString 報表條件一起, 報表條件一迄;
inline QString 報表條件三起, 報表條件三迄;
inline const QString 單筆列印碼 = "-8";
inline const QString 全部列印碼 = "-9";
// The program's credit line in the company row's 系統設定: the company window fills it in when
// the clerk clicks into the box, the conversion when it adds an empty company row.
inline const QString 系統設定字樣 = "Quillane 統一發票管理系統";

// Company data copied from 公司基本資料 for report headers.
inline QString 報表公司名稱, 報表公司地址, 報表公司電話, 報表公司傳真, 報表公司統編;

// Invoice print settings copied from 印表機設定.
inline QString 印表上邊界, 印表左邊界;
inline QString 印表作業系統;
inline bool 印表不印時間 = false;

inline QString 開啟客戶代號;

inline QString 輔助視窗篩選;

// The chosen row of a pick-list or look-up, elements 0 to 20. An element never written is
// empty (an invalid QVariant), which is not the same as the empty text.
inline std::array<QVariant, 21> 輔助選取資料;

// Nothing was chosen: element 0 empty, or blank after trimming.
bool 未選取資料();
// Makes every element of 輔助選取資料 empty.
void 清除輔助選取資料();

class QWidget;
class QLineEdit;
namespace sqldb { struct Rows; }

// ---- Field and input procedures -------------------------------------------------------
// The designer's tag of a control is the dynamic property "Tag"; "-1" marks a field that
// 清除畫面欄位 and 解鎖畫面欄位 leave alone. Text boxes are QLineEdit, QTextEdit and
// QPlainTextEdit; combo boxes QComboBox.
inline constexpr const char* kTagProperty = "Tag";
// A combo box has no read-only setting of its own: a locked one carries the dynamic property
// "Locked" = true (its edit part read-only, its list closed to mouse, wheel and keys).
inline constexpr const char* kLockedProperty = "Locked";

void 清除畫面欄位(QWidget* 視窗);
void 鎖定畫面欄位(QWidget* 視窗);
void 解鎖畫面欄位(QWidget* 視窗);
void 鎖定欄位(QWidget* 控制項);
void 開放欄位(QWidget* 控制項);
void 設定唯讀欄位(QWidget* 控制項);
void 設定輸入欄位(QWidget* 控制項);
void 標示欄位底色(QWidget* 控制項);
// Key codes: the character's code (ASCII for Latin characters); 0 means swallowed.
short 過濾輸入字元(short 鍵碼, short 模式);
short 轉換大寫字元(short 鍵碼);
// The modes of 過濾輸入字元 by what passes (besides Backspace and Enter); 大寫 is
// 轉換大寫字元's, where every key passes and a letter becomes upper case.
enum class 按鍵模式 : short { 大寫 = 0, 數字 = 1, 字母 = 2, 小數 = 3, 小數星號 = 4, 小數加號 = 5, 是否 = 6 };
inline short 過濾輸入字元(short 鍵碼, 按鍵模式 模式) { return 過濾輸入字元(鍵碼, short(模式)); }
// Applies the mode to every character typed into the box, input-method text included.
void 設定按鍵過濾(QWidget* 欄位, 按鍵模式 模式);
void 全選欄位文字(QLineEdit* 欄位);
void 置中視窗(QWidget* 視窗);
// Big5 (code page 950) bytes of a text: ASCII 1, a character Big5 holds 2, any other 1.
int Big5位元組數(const QString& 文字);
QString 依位元組截字(const QString& 文字, short 位元組數);
// 陣列[field][record], the shape in which a record set's rows come all at once.
using 記錄陣列 = QVector<QVector<QVariant>>;
// The rows of a query in that shape.
記錄陣列 取得記錄陣列(const sqldb::Rows& 列);
void 依條件搜尋陣列(const 記錄陣列& 陣列, const QString& 關鍵字);
QString 格式化數字(const QString& 文字);

// ---- ROC dates and invoice periods ---------------------------------------------------
QString 取得民國日期();
QString 取得民國日期文字();
void 補足日期位數(QLineEdit* 欄位, short 寬度);
// What a date check found, with the codes of old.
enum class 日期檢查 : short { 正確 = 0, 長度不符 = 1, 錯誤 = 9 };
// An empty text or a valid ROC date of 6 or 7 digits: 正確; anything else 錯誤.
日期檢查 檢查民國日期(const QString& 日期);
QString 取得本月底日期();
QString 取得六十天前日期();
QString 取得本期發票月份();
// Throws std::runtime_error for a date that is not a real calendar date.
QString 換算發票月份(const QString& 發票日期);
