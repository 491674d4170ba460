// The model library's string table (Japanese). Rows marked kNewerOnly are
// missing from the 32-bit build; kOlder32Texts holds the texts that build
// words differently.
#include "common/modulestrings.h"
#include "tools/resgen/resspec.h"

// Texts that are settings of the build rather than of the table.
#ifndef KALP_HOME_PAGE_URL
#define KALP_HOME_PAGE_URL u"https://www.tevra.example/"
#endif
#ifndef KALP_HOST_DRIVER_VERSION_LINE
#define KALP_HOST_DRIVER_VERSION_LINE u"PostScript Printer Driver Version %s\nCopyright the core driver's maker"
#endif

namespace resgen {
namespace {

enum Builds { kBoth, kNewerOnly };

struct Row {
  WORD wId;
  const char16_t* pszText;
  Builds builds;
};

const Row kRows[] = {
  // Module strings
    {1, KALP_TEXT_SETTINGS_KEY, kBoth},
    {2, u"kalpdrvj", kBoth},
    {5, KALP_TEXT_SPOOLER_PROCESSOR, kBoth},
    {6, KALP_TEXT_JOBOWNER_LIBRARY, kBoth},
    {7, KALP_TEXT_DEVICE_LIBRARY, kBoth},
    {8, KALP_TEXT_AUX_LIBRARY, kBoth},
    {10, KALP_HOME_PAGE_URL, kBoth},
    {11, u"Tevraホームページ(&W)", kBoth},
    {12, u"kalztbl.dat", kNewerOnly},
    {13, u"kalzstat.exe", kNewerOnly},

  // Common values and the Initial Settings page
    {20000, u"有効", kBoth},
    {20001, u"無効", kBoth},
    {20002, u"はい", kBoth},
    {20003, u"いいえ", kBoth},
    {20004, u"する", kBoth},
    {20005, u"しない", kBoth},
    {20100, u"管理者", kBoth},
    {20101, u"ユーザー", kBoth},
    {20102, u"ログイン名を使用する", kBoth},
    {20103, u"オーナー名を入力する", kBoth},
    {20104, u"指定しない", kBoth},
    {20105, u"ログイン名とIPアドレスを使用する", kBoth},
    {20106, u"オーナー名とIPアドレスを使用する", kBoth},
    {20109, u"印刷速度優先の確認", kBoth},
    {20110, u"[印刷速度を優先する]をオンにすると、印刷速度が改善される代わりに以下のような機能制限が発生します。\n\n", kBoth},
    {20111, u"[認証管理モード]で[ユーザー]が指定できない。\n", kBoth},
    {20112, u"[ジョブオーナーのモード設定]で[ユーザー]が指定できない。\n", kBoth},
    {20113, u"[セキュリティ/サンプルプリント]の[ユーザーID]、[暗証番号]をユーザー毎に利用できなくなる。\n", kBoth},
    {20114, u"ログイン名を正しく取得できない場合がある。\n", kBoth},
    {20115, u"ドキュメントモニターを正常に起動できない場合がある。\n", kBoth},
    {20116, u"\nよろしいですか？\n", kBoth},
    {20117, u"[ジョブ終了をメールで通知する]、[メールアドレス]をユーザー毎に利用できなくなる。\n", kBoth},
    {20118, u"[プリント種類]で[ファクス]が指定できない。\n", kNewerOnly},
    {20119, u"User ID/Account ID", kNewerOnly},
    {20120, u"蓄積用ユーザーID", kNewerOnly},
    {20121, u"すべて", kNewerOnly},
    {20122, u"印刷速度を優先する", kNewerOnly},

  // Authentication
    {20200, u"ログイン名を使用する", kBoth},
    {20201, u"IDを入力する", kBoth},
    {20202, u"暗証番号", kBoth},
    {20203, u"暗証番号", kNewerOnly},

  // Paper/Output
    {20300, u"用紙/出力", kBoth},
    {20301, u"原稿の向き", kBoth},
    {20302, u"たて原稿", kBoth},
    {20303, u"よこ原稿", kBoth},
    {20304, u"部数", kBoth},
    {20305, u"部", kBoth},
    {20306, u"部単位", kBoth},
    {20307, u"PostScriptカスタムページサイズ", kBoth},

  // Graphics and colour management
    {20400, u"グラフィックス", kBoth},
    {20401, u"イメージの色の管理", kBoth},
    {20402, u"ICMの方法", kBoth},
    {20403, u"ICM 無効", kBoth},
    {20404, u"ホスト システムによる ICM 処理", kBoth},
    {20405, u"プリンタによる ICM 処理", kBoth},
    {20406, u"プリンタ調整による ICM 処理", kBoth},
    {20407, u"ICMの目的", kBoth},
    {20408, u"グラフィックス", kBoth},
    {20409, u"画像", kBoth},
    {20410, u"色の校正", kBoth},
    {20411, u"完全一致", kBoth},
    {20412, u"TrueType フォント", kBoth},
    {20413, u"デバイス フォントと代替", kBoth},
    {20414, u"ソフト フォントとしてダウンロード", kBoth},
    {20415, u"拡大縮小", kBoth},
    {20416, u"%", kBoth},
    {20417, u"カラー", kBoth},
    {20418, u"カラー", kBoth},
    {20419, u"白黒", kBoth},
    {20420, u"プリンタドライバの解像度", kNewerOnly},

  // Document and PostScript options
    {20500, u"ドキュメント のオプション", kBoth},
    {20501, u"PostScript オプション", kBoth},
    {20502, u"PostScript オプション", kBoth},
    {20503, u"PostScript 出力オプション", kBoth},
    {20504, u"印刷処理が速くなるよう最適化", kBoth},
    {20505, u"エラーが軽減するよう最適化", kBoth},
    {20506, u"EPS (Encapsulated PostScript)", kBoth},
    {20507, u"アーカイブ形式", kBoth},
    {20508, u"TrueType フォント ダウンロード オプション", kBoth},
    {20509, u"自動", kBoth},
    {20510, u"アウトライン", kBoth},
    {20511, u"ビットマップ", kBoth},
    {20512, u"Native TrueType", kBoth},
    {20513, u"PostScript 言語レベル", kBoth},
    {20514, u"PostScript エラーハンドラを送信", kBoth},
    {20515, u"左右反転印刷", kBoth},
    {20516, u"白黒反転印刷", kBoth},

  // Tree groups and Advanced items
    {20600, u"表紙", kBoth},
    {20700, u"レイアウト", kBoth},
    {20800, u"OHP合紙", kBoth},
    {20900, u"画質", kBoth},
    {21000, u"詳細", kBoth},
    {21001, u"原稿180°回転", kBoth},
    {21002, u"しない", kBoth},
    {21003, u"する", kBoth},
    {21004, u"たて原稿", kBoth},
    {21005, u"よこ原稿", kBoth},
    {21006, u"たてよこ原稿(封筒など)", kBoth},
    {21008, u"逆順印刷", kBoth},
    {21009, u"しない", kBoth},
    {21010, u"する", kBoth},
    {21013, u"バナーシート", kBoth},
    {21014, u"プリンタの設定を用いる", kBoth},
    {21015, u"スタートページをプリントする", kBoth},
    {21016, u"プリントしない", kBoth},
    {21017, u"ジョブ終了をメールで通知", kBoth},
    {21018, u"メールアドレス", kBoth},
    {21023, u"メタファイルスプール", kBoth},
    {21024, u"ドキュメントモニターの使用", kBoth},
    {21025, u"しない", kNewerOnly},
    {21026, u"破線再現", kNewerOnly},

  // Buttons, titles and about box
    {21100, u"バージョン情報", kBoth},
    {21101, u"バージョン情報", kBoth},
    {21200, u"ヘルプ", kBoth},
    {21300, u"標準に戻す", kBoth},
    {21401, u"プリンタの機能", kBoth},
    {21402, u"自動選択", kBoth},
    {21403, u"%s 詳細なドキュメントの設定", kBoth},
    {21405, u"%s 詳細なドキュメントの設定", kBoth},
    {21406, u"Adobe PostScript プリンタ ドライバ", kBoth},
    {21407, u"ボタン", kBoth},
    {21408, u"ヘルプ", kBoth},
    {21409, u"バージョン情報", kBoth},
    {21410, u"標準に戻す", kBoth},
    {21500, u"アドレスを入力", kBoth},

  // Version lines
    {21601, u"for Microsoft(R) Windows NT(R) 4.0", kBoth},
    {21602, u"(x86)", kBoth},
    {21604, u"Printer driver plug-in module for Adobe(R) PostScript(R)", kBoth},
    {21605, KALP_HOST_DRIVER_VERSION_LINE, kBoth},
    {21606, KALP_HOST_DRIVER_VERSION_LINE, kBoth},
    {21607, u"(x64)", kNewerOnly},

  // Paper/Output labels
    {21700, u"プリント種類", kBoth},
    {21701, u"通常プリント", kBoth},
    {21702, u"セキュリティープリント", kBoth},
    {21703, u"サンプルプリント", kBoth},
    {21704, u"時刻指定プリント", kBoth},
    {21705, u"原稿サイズ", kBoth},
    {21706, u"用紙トレイ選択", kBoth},
    {21707, u"用紙種類", kBoth},
    {21708, u"両面", kBoth},
    {21709, u"ホチキス", kBoth},
    {21710, u"パンチ", kBoth},
    {21711, u"パンチ穴", kBoth},
    {21712, u"紙折り", kBoth},
    {21713, u"排出先", kBoth},
    {21714, u"用紙/出力", kBoth},
    {21715, u"カラーモード", kBoth},

  // Stored jobs
    {21800, u"蓄積する文書名", kBoth},
    {21801, u"文書名", kBoth},
    {21802, u"文書名を入力する", kBoth},
    {21803, u"自動取得", kBoth},
    {21804, u"印刷開始時刻", kBoth},
    {21805, u"プリント種類", kBoth},

  // Mixed size
    {21900, u"たて原稿", kBoth},
    {21901, u"よこ原稿", kBoth},
    {21902, u"ユーザーID", kBoth},
    {21903, u"1ヵ所(サイズ混在)", kBoth},
    {21904, u"2ヵ所(サイズ混在)", kBoth},
    {21905, u"する(サイズ混在)", kBoth},
    {21906, u"サイズ混在", kBoth},

  // Layout
    {22000, u"まとめて１枚", kBoth},
    {22001, u"Nアップしない", kBoth},
    {22002, u"2アップ", kBoth},
    {22003, u"4アップ", kBoth},
    {22004, u"6アップ", kBoth},
    {22005, u"9アップ", kBoth},
    {22006, u"16アップ", kBoth},
    {22007, u"枠線をつける", kBoth},
    {22008, u"製本", kBoth},
    {22009, u"製本の出力用紙サイズ", kBoth},
    {22010, u"分冊", kBoth},
    {22011, u"中とじしろをつける", kBoth},
    {22012, u"とじしろ幅", kBoth},
    {22013, u"mm", kBoth},
    {22014, u"製本", kBoth},
    {22015, u"出力用紙サイズ", kNewerOnly},
    {22016, u"原稿サイズと同じ", kNewerOnly},

  // Binding margin
    {22100, u"とじしろ", kBoth},
    {22101, u"おもて", kBoth},
    {22102, u"うら", kBoth},
    {22103, u"しない", kBoth},
    {22104, u"短辺上とじ", kBoth},
    {22105, u"短辺左とじ", kBoth},
    {22106, u"短辺右とじ", kBoth},
    {22107, u"短辺下とじ", kBoth},
    {22108, u"長辺上とじ", kBoth},
    {22109, u"長辺左とじ", kBoth},
    {22110, u"長辺右とじ", kBoth},
    {22111, u"長辺下とじ", kBoth},
    {22112, u"とじしろ", kBoth},

  // Image quality descriptions
    {22200, u"ビジネス文書など文字、グラフで構成された文書を最適化して印刷します。", kBoth},
    {22201, u"写真やグラデーションをより美しく再現して印刷します。(sRGBで表現される画像の印刷に適しています。)", kBoth},
    {22202, u"Webページなどディスプレイ表示を再現したい場合に効果的です。", kBoth},
    {22203, u"プレゼンテーション資料など色をあざやかに調整したい場合に効果的です。", kBoth},
    {22204, u"RGB色補正を行わず出力します。", kBoth},

  // Custom page size
    {22300, u"短辺[%S～%S %S](&W):", kBoth},
    {22301, u"長辺[%S～%S %S](&E):", kBoth},
    {22302, u"inch", kNewerOnly},
    {22303, u"point", kNewerOnly},
    {22304, u"mm", kNewerOnly},
    {22305, u"inch", kNewerOnly},
    {22306, u"point", kNewerOnly},
    {22307, u"mm", kNewerOnly},

  // Image quality and colour balance
    {22400, u"一般向け/エキスパート向け", kBoth},
    {22401, u"一般向け", kBoth},
    {22402, u"エキスパート向け", kBoth},
    {22500, u"画質調整", kBoth},
    {22600, u"カラーバランス", kBoth},
    {22601, u"カラーバランスを調整する", kBoth},
    {22602, u"対象色", kBoth},
    {22603, u"低濃度", kBoth},
    {22604, u"中濃度", kBoth},
    {22605, u"高濃度", kBoth},
    {22606, u"ブラック", kBoth},
    {22607, u"シアン", kBoth},
    {22608, u"マゼンタ", kBoth},
    {22609, u"イエロー", kBoth},

  // Fax options
    {22700, u"K-FAX", kNewerOnly},
    {22701, u"FAX解像度", kNewerOnly},
    {22702, u"100x100", kNewerOnly},
    {22703, u"200x200", kNewerOnly},
    {22704, u"400x400", kNewerOnly},
    {22705, u"600x600", kNewerOnly},
    {22706, u"FAX転送レポート", kNewerOnly},
    {22707, u"Always", kNewerOnly},
    {22708, u"OnError", kNewerOnly},
    {22709, u"NoReport", kNewerOnly},
    {22710, u"ヘッダ転送", kNewerOnly},
    {22711, u"Tevra", kNewerOnly},

  // Messages
    {23024, u"/全角%d文字", kBoth},
    {23025, u"（半角%d文字%s）", kBoth},
    {23035, u"[%s]に無効な文字列が設定されています。\n%dから%dバイト%sまでの範囲内で設定してください。", kBoth},
    {23039, u"[短辺]に無効な値が設定されています。 \n[%S]から[%S]までの整数値を設定してください。", kBoth},
    {23040, u"[長辺]に無効な値が設定されています。 \n[%S]から[%S]までの整数値を設定してください。", kBoth},
    {23100, u"警告", kBoth},
    {23101, u"[ジョブオーナー名] に無効な文字列が設定されています。\n%dから%dバイト%sまでの範囲内で設定してください。", kBoth},
    {23102, u"[ユーザーID] に無効な文字列が設定されています。\n%dから%dバイト%sまでの範囲内で設定してください。", kBoth},
    {23103, u"[文書名] に無効な文字列が設定されています。\n0から12バイト（半角12文字）までの範囲内で設定してください。", kBoth},
    {23104, u"[カラー設定]タブ内の設定をImage Color Matchingを使用するために最適化し変更不能にします。\n[カラー設定]タブ内の設定を変更したい場合には、[レイアウト]タブまたは[用紙/品質]タブの詳細設定ボタンから設定できるグラフィックス＞イメージカラー管理＞ICMの方法において[ICM無効]を選択してください。", kBoth},
    {23105, u"[カラー設定]タブ内の設定をImage Color Matchingを使用するために最適化し変更不能にします。\n[カラー設定]タブ内の設定を変更したい場合には、[グラフィックス]タブで[Image Color Matchingを使用しない]を選択してください。", kBoth},
    {23112, u"[暗証番号]に無効な値が設定されています。\n数字[%d]から[%d]桁までの範囲内で設定してください。", kBoth},
    {23113, u"[メールアドレス]に無効な値が設定されています。半角英数にて1から128文字までの範囲内で設定してください。", kBoth},
    {23115, u"[部数]が1部に設定されているため、[サンプルプリント]を設定できません。\n [プリント種類]を[通常プリント]に変更します。", kBoth},
    {23116, u"[部単位]が設定されていないため、[サンプルプリント]を設定できません。[プリント種類]を[通常プリント]に変更します。", kBoth},
    {23117, u"[内蔵ハードディスク]が[なし]の時は[セキュリティー/サンプル/時刻指定プリント]ができません。このまま、印刷しますか？", kBoth},
    {23118, u"[内蔵ハードディスク]が[なし]の時は[セキュリティー/サンプル/時刻指定プリント]ができません。 [プリント種類]を[通常プリント]に変更します。", kBoth},
    {23119, u"[%s]に文字列が設定されていないため、[セキュリティー/サンプルプリント]を設定できません。\n%dから%dバイト%sまでの範囲内で設定してください。", kBoth},
    {23120, u"他項目の設定により、[出力用紙サイズ]に[xxx]を設定できません。\n[出力用紙サイズ]を[指定しない]に変更します。", kBoth},
    {23121, u"他項目の設定により、[出力用紙サイズ]に[xxx]を設定できません。", kBoth},
    {23122, u"[xxx]に無効な値が設定されています。[yyy]から[zzz]までの整数値を設定してください。", kBoth},
    {23123, u"[初期設定]タブ内の[部単位で印刷]が[しない]に設定されているため、[サンプルプリント]できません。\n[プリント種類]を[通常プリント]に変更します。", kBoth},
    {23124, u"[プリンタ構成]タブ内の[内蔵ハードディスク]に[なし]に設定されているため、[セキュリティー/サンプル/時刻指定プリント]ができません。 [プリント種類]を[通常プリント]に変更します。", kBoth},
    {23125, u"他項目の設定により、[表紙付け]に[xxx]を設定できません。\n[表紙付け]を[しない]に変更します。", kBoth},
    {23126, u"他項目の設定により、[表紙付け]に[xxx]を設定できません。", kBoth},
    {23127, u"他項目の設定により、[表紙用トレイ選択]に[xxx]を設定できません。", kBoth},
    {23128, u"他項目の設定により、[用紙種類[手差し]]に[xxx]を設定できません。", kBoth},
    {23130, u"本プリンタドライバ内部の不整合により、正常に動作できません。詳細につきましては、お近くのテレフォンセンターにお問い合わせください。", kBoth},
    {23131, u"[ユーザーID]に文字列が設定されていないため、[セキュリティー/サンプルプリント]ができません。[プリント種類]を[通常プリント]に変更して、このまま印刷しますか？", kBoth},
    {23132, u"[User ID] に無効な文字列が設定されています。\n1から32バイト(半角32文字/全角16文字)までの範囲内で設定してください。", kBoth},
    {23133, u"[パスワード]に無効な値が設定されています。\n%d～%dバイト%sまでの範囲内で設定してください。", kBoth},
    {23134, u"[Account ID] に無効な文字列が設定されています。%dから%dバイト%sまでの範囲内で設定してください。", kBoth},
    {23136, u"[部数]が1部に設定されているため、[サンプルプリント]ができません。\n[プリント種類]を[通常プリント]に変更して、このまま印刷しますか？", kBoth},
    {23137, u"[丁合]が設定されていないため、[サンプルプリント]ができません。\n[プリント種類]を[通常プリント]に変更して、このまま印刷しますか？", kBoth},
    {23138, u"[蓄積用ユーザーID] に無効な文字列が設定されています。%dから%dバイト%sまでの範囲内で設定してください。", kBoth},
    {23139, u"[暗証番号]に無効な値が設定されています。%dから%dバイト%sまでの範囲内で設定してください。", kBoth},
    {23140, u"[ユーザーID] に無効な文字列が設定されています。1から24バイト（半角24文字/全角12文字）までの範囲内で設定してください。", kBoth},
    {23141, u"[文書名] に無効な文字列が設定されています。0から24バイト（半角24文字/全角12文字）までの範囲内で設定してください。", kBoth},
    {23142, u"[ユーザーID]に文字列が設定されていないため、[セキュリティー/サンプルプリント]を設定できません。1から24バイト（半角24文字/全角12文字）までの範囲内で設定してください。", kBoth},
    {23143, u"競合している設定があります。\n以下は競合している設定の1つです。\n\n [%s] : [%s] %s", kBoth},
    {23144, u"[バナーシート]が設定されている時はセキュリティー/時刻指定プリントができません。", kBoth},
    {23145, u"[ユーザーID]が設定されていないため、セキュリティー/サンプルプリントができません。\n[プリント種類]を[通常プリント]に変更します。", kBoth},
    {23146, u"[部数]が1部に設定されているため、サンプルプリントができません。", kBoth},
    {23147, u"[部単位]が設定されていないため、サンプルプリントができません。", kBoth},
    {23148, u"[内蔵ハードディスク]が[なし]のため、セキュリティー/サンプル/時刻指定プリントができません。ハードディスクを装着している場合は、プリンタのプロパティで[内蔵ハードディスク]を[あり]に設定してください。", kBoth},
    {23149, u"[内蔵ハードディスク]が[なし]のため、セキュリティー/サンプル/時刻指定プリントができません。\n印刷を中止します。", kBoth},
    {23150, u"[ユーザーID]が設定されていないため、セキュリティー/サンプルプリントができません。\n印刷を中止します。", kBoth},
    {23151, u"[ユーザーID]が設定されていないため、セキュリティー/サンプルプリントができません。", kBoth},
    {23152, u"競合している設定があります。設定を元に戻します。\n以下は競合している設定の1つです。\n\n [逆順印刷] : [する] \n [認証管理ツールを使用する] : [オン]", kBoth},
    {23153, u"[印刷速度を優先する]は、以下の設定と同時に選択することができません。\n設定を元に戻します。\n\n [認証管理ツールを使用する] : [オン]", kBoth},
    {23156, u"以下のように設定を変更しました。\n\n", kNewerOnly},
    {23157, u"[メタファイルスプール]は、以下の設定と同時に有効にすることはできません。\n\n%s\n以下のように設定を変更します。\n\n%s\nまた、[メタファイルスプール]を有効にすると一部の機能が制限されます。\n詳しくはヘルプをご覧ください。", kNewerOnly},
    {23158, u"[%s]の[%s]は、以下の設定と同時に選択することはできません。\n\n%s\n以下のように設定を変更します。\n\n%s", kNewerOnly},
    {23159, u"以下のように設定を変更しました。\n\n        [%s]：[%s]\n         … ", kNewerOnly},
    {23160, u"[%s]に無効な値が設定されています。数字[%d]から[%d]桁までの範囲内で設定してください。", kNewerOnly},
    {23161, u"[暗証番号]が最小桁数より少ないため[セキュリティープリント]ができません。[プリント種類]を[通常プリント]に変更します。", kNewerOnly},
    {23162, u"[暗証番号]が最小桁数より少ないため[セキュリティープリント]ができません。印刷を中止します。", kNewerOnly},
    {23200, u"[印刷速度を優先する]のチェックがオンの時は[プリント種類]で[ファクス]を選べません。\n[プリント種類]を[通常プリント]に変更します。", kNewerOnly},
    {23201, u"[ファクスオプション]が[なし]の時は[プリント種類]で[ファクス]を選べません。\n[プリント種類]を[通常プリント]に変更します。", kNewerOnly},
    {23202, u"印刷またはファクス送信できません。\nプリンタドライバの以下の設定が競合しています。\n  [プリント種類] : [ファクス]\n  [ファクスオプション] : [なし]\n設定を以下のように変更して操作をやり直してください。\n  (印刷する場合) [プリント種類] : [ファクス]以外\n  (ファクス送信する場合) [ファクスオプション] : [あり]", kNewerOnly},
    {23301, u"以下のように設定を変更しました。\n\n", kBoth},
    {23302, u"[セキュリティープリント]以外は選択できません。", kBoth},
    {23303, u"以下のように設定を変更しました。\n\n [印刷速度を優先する] : [オフ]", kBoth},
    {23304, u"以下のように設定を変更しました。\n\n [印刷速度を優先する] : [オフ]\n [逆順印刷] : [しない]", kBoth},

  // Miscellaneous
    {24000, u"1041", kBoth},
    {24001, u"標準の設定", kBoth},
    {24003, u"印刷設定", kNewerOnly},
    {24100, u"詳細設定", kBoth},
};

struct Override {
  WORD wId;
  const char16_t* pszText;
};

const Override kOlder32Texts[] = {
    {21602, u"for Microsoft(R) Windows(R) 2000/XP"},
    {22008, u"小冊子作成"},
    {22009, u"小冊子作成の出力用紙サイズ"},
    {22014, u"小冊子"},
    {22300, u"短辺[%S～%S %S](&W)"},
    {22301, u"長辺[%S～%S %S](&E)"},
    {23116, u"[丁合]が設定されていないため、[サンプルプリント]を設定できません。[プリント種類]を[通常プリント]に変更します。"},
    {23143, u"競合している設定があります。設定を元に戻します。\n以下は競合している設定の1つです。\n\n［%s］：［%s］\n［%s］：［%s］"},
    {23147, u"[丁合]が設定されていないため、サンプルプリントができません。"},
};

const char16_t* older32Text(WORD wId) {
  for (const Override& o : kOlder32Texts)
    if (o.wId == wId) return o.pszText;
  return nullptr;
}

}  // namespace

std::vector<StringRow> stringTable(Variant variant) {
  std::vector<StringRow> table;
  for (const Row& row : kRows) {
    if (variant == Variant::Older32 && row.builds == kNewerOnly) continue;
    const char16_t* pszText = variant == Variant::Older32 ? older32Text(row.wId) : nullptr;
    table.push_back({row.wId, pszText ? pszText : row.pszText});
  }
  return table;
}

}  // namespace resgen
