/*
 * Turns Chinese text into pinyin text in two separate ways. The constructor copies the fixed city
 * table once into the hash map cityPinyins, and pinyinForWord then answers whole city names from
 * that map. pinyinFor instead searches the string sDict for one character and returns the
 * bracketed reading that follows it. It never touches the city map, so its answers depend only on
 * what sDict holds. Both return an empty optional, not a guess, when nothing matches.
 */
#include "local/TTS.h"

#include <array>
#include <utility>

namespace {

// Each city's reading: upper-case syllables, each followed by its tone digit,
// with V for ü. The readings are the table's own and decide both the order of
// the city chooser and the letter of each city's section, so they stay as they
// are even where a place is read otherwise (长春 stands under Z).
constexpr std::array<std::pair<const char*, const char*>, 378> kTtsCityPinyins{{
    {"四平", "SI4PING2"}, {"通化", "TONG1HUA4"}, {"白城", "BAI2CHENG2"}, {"辽源", "LIAO2YUAN2"}, {"长春", "ZHANG3CHUN1"},
    {"松原", "SONG1YUAN2"}, {"吉林", "JI2LIN2"}, {"白山", "BAI2SHAN1"}, {"延吉", "YAN2JI2"}, {"邵阳", "SHAO4YANG2"},
    {"长沙", "ZHANG3SHA1"}, {"永州", "YONG3ZHOU1"}, {"娄底", "LOU2DI3"}, {"黔阳", "QIAN2YANG2"}, {"益阳", "YI4YANG2"},
    {"怀化", "HUAI2HUA4"}, {"常德", "CHANG2DE2"}, {"张家界", "ZHANG1JIA1JIE4"}, {"郴州", "CHEN1ZHOU1"}, {"岳阳", "YUE4YANG2"},
    {"衡阳", "HENG2YANG2"}, {"株洲", "ZHU1ZHOU1"}, {"湘潭", "XIANG1TAN2"}, {"吉首", "JI2SHOU3"}, {"东方", "DONG1FANG1"},
    {"澄迈", "CHENG2MAI4"}, {"琼山", "QIONG2SHAN1"}, {"琼中", "QIONG2ZHONG1"}, {"昌江", "CHANG1JIANG1"}, {"琼海", "QIONG2HAI3"},
    {"清兰", "QING1LAN2"}, {"万宁", "WAN4NING2"}, {"西沙", "XI1SHA1"}, {"永署礁", "YONG3SHU3JIAO1"}, {"南沙岛", "NAN2SHA1DAO3"},
    {"通什", "TONG1SHI2"}, {"三亚", "SAN1YA4"}, {"海口", "HAI3KOU3"}, {"儋州", "DAN1ZHOU1"}, {"白沙", "BAI2SHA1"},
    {"定安", "DING4AN1"}, {"屯昌", "TUN2CHANG1"}, {"文昌", "WEN2CHANG1"}, {"保亭", "BAO3TING2"}, {"临高", "LIN2GAO1"},
    {"陵水", "LING2SHUI3"}, {"珊瑚岛", "SHAN1HU2DAO3"}, {"乐东", "LE4DONG1"}, {"西安", "XI1AN1"}, {"汉中", "HAN4ZHONG1"},
    {"铜川", "TONG2CHUAN1"}, {"宝鸡", "BAO3JI1"}, {"榆林", "YU2LIN2"}, {"渭南", "WEI4NAN2"}, {"咸阳", "XIAN2YANG2"},
    {"商洛", "SHANG1LUO4"}, {"延安", "YAN2AN1"}, {"安康", "AN1KANG1"}, {"佛山", "FO2SHAN1"}, {"揭阳", "JIE1YANG2"},
    {"阳江", "YANG2JIANG1"}, {"中山", "ZHONG1SHAN1"}, {"东莞", "DONG1WAN3"}, {"潮州", "CHAO2ZHOU1"}, {"云浮", "YUN2FU2"},
    {"清远", "QING1YUAN3"}, {"河源", "HE2YUAN2"}, {"江门", "JIANG1MEN2"}, {"湛江", "ZHAN4JIANG1"}, {"肇庆", "ZHAO4QING4"},
    {"珠海", "ZHU1HAI3"}, {"深圳", "SHEN1ZHEN4"}, {"汕头", "SHAN4TOU2"}, {"梅州", "MEI2ZHOU1"}, {"惠州", "HUI4ZHOU1"},
    {"韶关", "SHAO2GUAN1"}, {"广州", "GUANG3ZHOU1"}, {"汕尾", "SHAN4WEI3"}, {"茂名", "MAO4MING2"}, {"东沙岛", "DONG1SHA1DAO3"},
    {"漳州", "ZHANG1ZHOU1"}, {"龙岩", "LONG2YAN2"}, {"福州", "FU2ZHOU1"}, {"三明", "SAN1MING2"}, {"厦门", "SHA4MEN2"},
    {"南平", "NAN2PING2"}, {"宁德", "NING2DE2"}, {"莆田", "PU2TIAN2"}, {"泉州", "QUAN2ZHOU1"}, {"景德镇", "JING3DE2ZHEN4"},
    {"鹰潭", "YING1TAN2"}, {"九江", "JIU3JIANG1"}, {"萍乡", "PING2XIANG1"}, {"上饶", "SHANG4RAO2"}, {"抚州", "FU3ZHOU1"},
    {"新余", "XIN1YU2"}, {"宜春", "YI2CHUN1"}, {"吉安", "JI2AN1"}, {"赣州", "GAN4ZHOU1"}, {"南昌", "NAN2CHANG1"},
    {"定西", "DING4XI1"}, {"天水", "TIAN1SHUI3"}, {"兰州", "LAN2ZHOU1"}, {"酒泉", "JIU3QUAN2"}, {"白银", "BAI2YIN2"},
    {"张掖", "ZHANG1YE4"}, {"合作", "HE2ZUO4"}, {"金昌", "JIN1CHANG1"}, {"临夏", "LIN2XIA4"}, {"武威", "WU3WEI1"},
    {"武都", "WU3DOU1"}, {"庆阳", "QING4YANG2"}, {"平凉", "PING2LIANG2"}, {"南阳", "NAN2YANG2"}, {"鹤壁", "HE4BI4"},
    {"信阳", "XIN4YANG2"}, {"焦作", "JIAO1ZUO4"}, {"平顶山", "PING2DING3SHAN1"}, {"济源", "JI4YUAN2"}, {"商丘", "SHANG1QIU1"},
    {"许昌", "XU3CHANG1"}, {"三门峡", "SAN1MEN2XIA2"}, {"郑州", "ZHENG4ZHOU1"}, {"新乡", "XIN1XIANG1"},
    {"驻马店", "ZHU4MA3DIAN4"}, {"安阳", "AN1YANG2"}, {"漯河", "LUO4HE2"}, {"洛阳", "LUO4YANG2"}, {"周口", "ZHOU1KOU3"},
    {"开封", "KAI1FENG1"}, {"濮阳", "PU2YANG2"}, {"十堰", "SHI2YAN4"}, {"黄冈", "HUANG2GANG1"}, {"恩施", "EN1SHI1"},
    {"孝感", "XIAO4GAN3"}, {"潜江", "QIAN2JIANG1"}, {"鄂州", "E4ZHOU1"}, {"仙桃", "XIAN1TAO2"}, {"襄樊", "XIANG1FAN2"},
    {"天门", "TIAN1MEN2"}, {"宜昌", "YI2CHANG1"}, {"武汉", "WU3HAN4"}, {"荆门", "JING1MEN2"}, {"荆州", "JING1ZHOU1"},
    {"随州", "SUI2ZHOU1"}, {"咸宁", "XIAN2NING2"}, {"神农架", "SHEN2NONG2JIA4"}, {"黄石", "HUANG2SHI2"}, {"湖州", "HU2ZHOU1"},
    {"金华", "JIN1HUA2"}, {"嘉兴", "JIA1XING4"}, {"衢州", "QU2ZHOU1"}, {"宁波", "NING2BO1"}, {"舟山", "ZHOU1SHAN1"},
    {"绍兴", "SHAO4XING4"}, {"台州", "TAI2ZHOU1"}, {"德清", "DE2QING1"}, {"温州", "WEN1ZHOU1"}, {"杭州", "HANG2ZHOU1"},
    {"丽水", "LI4SHUI3"}, {"宿州", "XIU3ZHOU1"}, {"淮北", "HUAI2BEI3"}, {"安庆", "AN1QING4"}, {"滁州", "CHU2ZHOU1"},
    {"马鞍山", "MA3AN1SHAN1"}, {"黄山", "HUANG2SHAN1"}, {"淮南", "HUAI2NAN2"}, {"池州", "CHI2ZHOU1"}, {"芜湖", "WU2HU2"},
    {"巢湖", "CHAO2HU2"}, {"蚌埠", "BANG4BU4"}, {"六安", "LIU4AN1"}, {"亳州", "BO2ZHOU1"}, {"合肥", "HE2FEI2"},
    {"宣城", "XUAN1CHENG2"}, {"阜阳", "FU4YANG2"}, {"铜陵", "TONG2LING2"}, {"重庆", "ZHONG4QING4"}, {"天津", "TIAN1JIN1"},
    {"上海", "SHANG4HAI3"}, {"北京", "BEI3JING1"}, {"济宁", "JI4NING2"}, {"东营", "DONG1YING2"}, {"潍坊", "WEI2FANG1"},
    {"滨州", "BIN1ZHOU1"}, {"烟台", "YAN1TAI2"}, {"菏泽", "HE2ZE2"}, {"德州", "DE2ZHOU1"}, {"聊城", "LIAO2CHENG2"},
    {"淄博", "ZI1BO2"}, {"莱芜", "LAI2WU2"}, {"青岛", "QING1DAO3"}, {"日照", "RI4ZHAO4"}, {"临沂", "LIN2YI2"},
    {"济南", "JI4NAN2"}, {"枣庄", "ZAO3ZHUANG1"}, {"泰安", "TAI4AN1"}, {"威海", "WEI1HAI3"}, {"都匀", "DOU1YUN2"},
    {"凯里", "KAI3LI3"}, {"贵阳", "GUI4YANG2"}, {"铜仁", "TONG2REN2"}, {"遵义", "ZUN1YI4"}, {"毕节", "BI4JIE1"},
    {"六盘水", "LIU4PAN2SHUI3"}, {"黔西", "QIAN2XI1"}, {"安顺", "AN1SHUN4"}, {"宿迁", "XIU3QIAN1"}, {"盐城", "YAN2CHENG2"},
    {"泰州", "TAI4ZHOU1"}, {"扬州", "YANG2ZHOU1"}, {"常州", "CHANG2ZHOU1"}, {"南通", "NAN2TONG1"}, {"连云港", "LIAN2YUN2GANG3"},
    {"苏州", "SU1ZHOU1"}, {"镇江", "ZHEN4JIANG1"}, {"无锡", "WU2XI1"}, {"淮安", "HUAI2AN1"}, {"南京", "NAN2JING1"},
    {"徐州", "XU2ZHOU1"}, {"张家口", "ZHANG1JIA1KOU3"}, {"衡水", "HENG2SHUI3"}, {"承德市", "CHENG2DE2SHI4"},
    {"邢台", "XING2TAI2"}, {"唐山", "TANG2SHAN1"}, {"廊坊", "LANG2FANG1"}, {"沧州", "CANG1ZHOU1"}, {"邯郸", "HAN2DAN1"},
    {"石家庄", "SHI2JIA1ZHUANG1"}, {"保定", "BAO3DING4"}, {"秦皇岛", "QIN2HUANG2DAO3"}, {"银川", "YIN2CHUAN1"},
    {"石嘴山", "SHI2ZUI3SHAN1"}, {"吴忠", "WU2ZHONG1"}, {"固原", "GU4YUAN2"}, {"中卫", "ZHONG1WEI4"}, {"攀枝花", "PAN1ZHI1HUA1"},
    {"成都", "CHENG2DOU1"}, {"广元", "GUANG3YUAN2"}, {"德阳", "DE2YANG2"}, {"阿坝", "A1BA4"}, {"甘孜", "GAN1ZI1"},
    {"雅安", "YA3AN1"}, {"凉山", "LIANG2SHAN1"}, {"眉山", "MEI2SHAN1"}, {"乐山", "LE4SHAN1"}, {"资阳", "ZI1YANG2"},
    {"内江", "NEI4JIANG1"}, {"宜宾", "YI2BIN1"}, {"泸州", "LU2ZHOU1"}, {"巴中", "BA1ZHONG1"}, {"广安", "GUANG3AN1"},
    {"遂宁", "SUI2NING2"}, {"达州", "DA2ZHOU1"}, {"南充", "NAN2CHONG1"}, {"绵阳", "MIAN2YANG2"}, {"自贡", "ZI4GONG4"},
    {"乌海", "WU1HAI3"}, {"包头", "BAO1TOU2"}, {"锡林浩特", "XI1LIN2HAO4TE4"}, {"呼和浩特", "HU1HE2HAO4TE4"}, {"临河", "LIN2HE2"},
    {"鄂尔多斯", "E4ER3DUO1SI1"}, {"呼伦贝尔", "HU1LUN2BEI4ER3"}, {"阿拉善左旗", "A1LA1SHAN4ZUO3QI2"}, {"赤峰", "CHI4FENG1"},
    {"乌兰浩特", "WU1LAN2HAO4TE4"}, {"通辽", "TONG1LIAO2"}, {"集宁", "JI2NING2"}, {"澳门", "AO4MEN2"}, {"香港", "XIANG1GANG3"},
    {"大连", "DA4LIAN2"}, {"阜新", "FU4XIN1"}, {"沈阳", "SHEN3YANG2"}, {"葫芦岛", "HU2LU2DAO3"}, {"营口", "YING2KOU3"},
    {"盘锦", "PAN2JIN3"}, {"锦州", "JIN3ZHOU1"}, {"朝阳", "CHAO2YANG2"}, {"丹东", "DAN1DONG1"}, {"铁岭", "TIE3LING3"},
    {"本溪", "BEN3XI1"}, {"辽阳", "LIAO2YANG2"}, {"抚顺", "FU3SHUN4"}, {"鞍山", "AN1SHAN1"}, {"钦州", "QIN1ZHOU1"},
    {"桂林", "GUI4LIN2"}, {"百色", "BAI3SE4"}, {"来宾", "LAI2BIN1"}, {"柳州", "LIU3ZHOU1"}, {"崇左", "CHONG2ZUO3"},
    {"玉林", "YU4LIN2"}, {"南宁", "NAN2NING2"}, {"防城港", "FANG2CHENG2GANG3"}, {"贵港", "GUI4GANG3"}, {"北海", "BEI3HAI3"},
    {"贺州", "HE4ZHOU1"}, {"河池", "HE2CHI2"}, {"梧州", "WU2ZHOU1"}, {"和田", "HE2TIAN2"}, {"阿拉尔", "A1LA1ER3"},
    {"哈密", "HA1MI4"}, {"库尔勒", "KU4ER3LE4"}, {"塔城", "TA3CHENG2"}, {"吐鲁番", "TU3LU3FAN1"}, {"伊宁", "YI1NING2"},
    {"昌吉", "CHANG1JI2"}, {"博乐", "BO2LE4"}, {"石河子", "SHI2HE2ZI3"}, {"克拉玛依", "KE4LA1MA3YI1"}, {"阿图什", "A1TU2SHI2"},
    {"喀什", "KA1SHI2"}, {"乌鲁木齐", "WU1LU3MU4QI2"}, {"阿勒泰", "A1LE4TAI4"}, {"阿克苏", "A1KE4SU1"}, {"黄南", "HUANG2NAN2"},
    {"海南", "HAI3NAN2"}, {"果洛", "GUO3LUO4"}, {"玉树", "YU4SHU4"}, {"海西", "HAI3XI1"}, {"西宁", "XI1NING2"},
    {"海北", "HAI3BEI3"}, {"海东", "HAI3DONG1"}, {"吕梁", "LV3LIANG2"}, {"晋城", "JIN4CHENG2"}, {"临汾", "LIN2FEN2"},
    {"忻州", "XIN1ZHOU1"}, {"太原", "TAI4YUAN2"}, {"运城", "YUN4CHENG2"}, {"大同", "DA4TONG2"}, {"阳泉", "YANG2QUAN2"},
    {"朔州", "SHUO4ZHOU1"}, {"晋中", "JIN4ZHONG1"}, {"长治", "ZHANG3ZHI4"}, {"大庆", "DA4QING4"}, {"哈尔滨", "HA1ER3BIN1"},
    {"伊春", "YI1CHUN1"}, {"双鸭山", "SHUANG1YA1SHAN1"}, {"大兴安岭", "DA4XING4AN1LING3"}, {"鹤岗", "HE4GANG3"},
    {"黑河", "HEI1HE2"}, {"鸡西", "JI1XI1"}, {"绥化", "SUI2HUA4"}, {"佳木斯", "JIA1MU4SI1"}, {"牡丹江", "MU3DAN1JIANG1"},
    {"齐齐哈尔", "QI2QI2HA1ER3"}, {"七台河", "QI1TAI2HE2"}, {"阿里", "A1LI3"}, {"拉萨", "LA1SA4"}, {"日喀则", "RI4KA1ZE2"},
    {"山南", "SHAN1NAN2"}, {"林芝", "LIN2ZHI1"}, {"昌都", "CHANG1DOU1"}, {"那曲", "NA4QU3"}, {"中甸", "ZHONG1DIAN4"},
    {"玉溪", "YU4XI1"}, {"怒江", "NU4JIANG1"}, {"文山", "WEN2SHAN1"}, {"临沧", "LIN2CANG1"}, {"保山", "BAO3SHAN1"},
    {"昭通", "ZHAO1TONG1"}, {"曲靖", "QU3JING4"}, {"红河", "HONG2HE2"}, {"景洪", "JING3HONG2"}, {"大理", "DA4LI3"},
    {"德宏", "DE2HONG2"}, {"普洱", "PU3ER3"}, {"昆明", "KUN1MING2"}, {"丽江", "LI4JIANG1"}, {"楚雄", "CHU3XIONG2"},
    {"广德", "GUANG3DE2"}, {"丹阳", "DAN1YANG2"}, {"扬中", "YANG2ZHONG1"}, {"句容", "JU1RONG2"}, {"海安", "HAN3AN1"},
    {"启东", "QI2DONG1"}, {"宜兴", "YI2XING1"}, {"江阴", "JIANG1YIN1"},
}};

} // namespace

// Fills cityPinyins from the compile-time table, so every later lookup is one hash-map find rather
// than a walk over the table's 378 pairs. The map is the only member the constructor sets, and
// sDict keeps its default-constructed value.
TTS::TTS()
{
    // Reserving the table's size up front lets the map take all 378 entries without rehashing
    // partway through the loop.
    cityPinyins.reserve(kTtsCityPinyins.size());
    // Each pair becomes one map entry from name to reading. emplace leaves an existing key
    // untouched, so a name listed twice would keep its first reading and drop the later one, and
    // the map would then hold fewer entries than the table.
    for (const auto& [name, pinyin] : kTtsCityPinyins)
        cityPinyins.emplace(name, pinyin);
}

// Answers whole city names only, with no partial or per-character matching; for example 四平 gives
// "SI4PING2".
std::optional<std::string> TTS::pinyinForWord(const std::string& word) const
{
    // The match is on the exact bytes of the whole key. "承德" finds nothing because the table lists
    // that city as "承德市", and a name with a trailing space misses as well.
    auto found = cityPinyins.find(word);
    // An unknown or empty name ends here with an empty optional rather than an empty string, so
    // callers can tell a missing name from a blank reading.
    if (found == cityPinyins.end())
        return std::nullopt;
    // The stored reading is copied into the result, and a lookup never changes the map.
    return found->second;
}

// Reads one character's pinyin from sDict, a flat string of entries shaped like 字[ZI4]. Traced
// with sDict = "ab[X1]" and character "ab": the character is found at 0, the "[" is searched from
// 2 and found at 2, the "]" is searched from 3 and found at 5, and the result is substr(3, 5 - 2 -
// 1), that is "X1".
std::optional<std::string> TTS::pinyinFor(const std::string& character) const
{
    // An empty key is turned away first, because find of an empty string succeeds at position 0
    // and would return the first reading in the dictionary.
    if (character.empty())
        return std::nullopt;
    // The first occurrence wins, so later entries for the same character are never reached.
    const auto at = sDict.find(character);
    if (at == std::string::npos)
        return std::nullopt;
    // The search for "[" starts just past the matched character, so it takes the first bracket
    // after it and never one before it.
    const auto open = sDict.find('[', at + character.size());
    if (open == std::string::npos)
        return std::nullopt;
    // The "]" is searched only after the opening bracket, so an unclosed bracket at the end of
    // sDict gives nothing.
    const auto close = sDict.find(']', open + 1);
    if (close == std::string::npos)
        return std::nullopt;
    // The length close - open - 1 covers exactly the text inside the brackets. "[]" yields an
    // empty string, which comes back as a present value rather than as nothing.
    return sDict.substr(open + 1, close - open - 1);
}
