<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>brv::ui::TAboutForm</name>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>版本 1.14</source>
        <translation>Version 1.14</translation>
    </message>
    <message>
        <source>版权所有 (C) Brevitor 开发组</source>
        <translation>Copyright (C) The Brevitor developers</translation>
    </message>
    <message>
        <source>Brevitor 网站   </source>
        <translation>Brevitor web site   </translation>
    </message>
</context>
<context>
    <name>brv::ui::TCompareView</name>
    <message>
        <source>比较 - %1</source>
        <translation>Compare - %1</translation>
    </message>
    <message>
        <source>压缩前 (%1 字节)</source>
        <translation>Before (%1 bytes)</translation>
    </message>
    <message>
        <source>压缩后 (%1 字节)</source>
        <translation>After (%1 bytes)</translation>
    </message>
    <message>
        <source>空白</source>
        <translation>White space</translation>
    </message>
    <message>
        <source>引号</source>
        <translation>Quotes</translation>
    </message>
    <message>
        <source>注释</source>
        <translation>Comments</translation>
    </message>
    <message>
        <source>标签</source>
        <translation>Tags</translation>
    </message>
    <message>
        <source>其它</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>%1 %2 字节</source>
        <translation>%1 %2 bytes</translation>
    </message>
    <message>
        <source>两边相同。</source>
        <translation>Both sides are the same.</translation>
    </message>
    <message>
        <source>节省: %1</source>
        <translation>Saved: %1</translation>
    </message>
    <message>
        <source>无法读取 %1: %2</source>
        <translation>Cannot read %1: %2</translation>
    </message>
</context>
<context>
    <name>brv::ui::TDialogButtons</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>brv::ui::THelpErrorForm</name>
    <message>
        <source>Brevitor 帮助</source>
        <translation>Brevitor Help</translation>
    </message>
    <message>
        <source>抱歉，找不到帮助所需的 CHM 库 libchm.so.1，无法显示 Brevitor 的帮助。请安装 Debian 软件包 libchm1，例如在终端中运行 sudo apt install libchm1，或从</source>
        <translation>Sorry, the help of Brevitor cannot be shown: the CHM library it needs, libchm.so.1, was not found. Install the Debian package libchm1, for example by running sudo apt install libchm1 in a terminal, or get it from</translation>
    </message>
    <message>
        <source> 下载安装。装好后再按 F1 即可打开帮助，不必重新启动 Brevitor。</source>
        <translation> Once it is installed, press F1 again to open the help; there is no need to restart Brevitor.</translation>
    </message>
</context>
<context>
    <name>brv::ui::THelpViewer</name>
    <message>
        <source>Brevitor 帮助</source>
        <translation>Brevitor Help</translation>
    </message>
    <message>
        <source>&lt;p&gt;找不到此页: %1&lt;/p&gt;</source>
        <translation>&lt;p&gt;Page not found: %1&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>brv::ui::TMainForm</name>
    <message>
        <source>比较...</source>
        <translation>Compare...</translation>
    </message>
</context>
<context>
    <name>brv::ui::TResultsList</name>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>路径</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>原始大小</source>
        <translation>Size before</translation>
    </message>
    <message>
        <source>压缩大小</source>
        <translation>Size after</translation>
    </message>
    <message>
        <source>比率</source>
        <translation>Ratio</translation>
    </message>
    <message>
        <source>打开(&amp;O)</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>打开所在的文件夹(&amp;F)</source>
        <translation>Open containing &amp;folder</translation>
    </message>
    <message>
        <source>复制路径(&amp;C)</source>
        <translation>&amp;Copy path</translation>
    </message>
</context>
</TS>
