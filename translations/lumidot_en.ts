<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AboutText</name>
    <message>
        <source>关于 </source>
        <translation>About </translation>
    </message>
    <message>
        <source>版本 %1.%2.%3</source>
        <translation>Version %1.%2.%3</translation>
    </message>
    <message>
        <source>用于CASIO fx-991ES Plus</source>
        <translation>For CASIO fx-991ES Plus:</translation>
    </message>
    <message>
        <source>拼图/字的按键自动生成程序。</source>
        <translation>keys for pictures and text.</translation>
    </message>
    <message>
        <source>作者：Lumidot 开发组</source>
        <translation>By the Lumidot developers</translation>
    </message>
    <message>
        <source>2013年8月 v2重新修正</source>
        <translation>Revised as v2, August 2013</translation>
    </message>
    <message>
        <source>Tarnwick 荣誉出品</source>
        <translation>Presented by Tarnwick</translation>
    </message>
</context>
<context>
    <name>BitmapExport</name>
    <message>
        <source>保存显示图片</source>
        <translation>Save Screen Picture</translation>
    </message>
    <message>
        <source>位图文件 (*.bmp)</source>
        <translation>Bitmap files (*.bmp)</translation>
    </message>
    <message>
        <source>位图已导出：</source>
        <translation>Bitmap exported: </translation>
    </message>
</context>
<context>
    <name>CharInputWindow</name>
    <message>
        <source>特殊字符输入法</source>
        <translation>Special Characters</translation>
    </message>
    <message>
        <source>插入字符</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>计算器上无法输入</source>
        <translation>cannot be typed on the calculator</translation>
    </message>
</context>
<context>
    <name>ChecklistPdf</name>
    <message>
        <source>第 %1 / %2 页</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>拼字</source>
        <translation>Lettering</translation>
    </message>
    <message>
        <source>图案</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>逐条输入清单</source>
        <translation>Typing Checklist</translation>
    </message>
    <message>
        <source>%1，共 %2 条</source>
        <translation>%1, %2 entries</translation>
    </message>
    <message>
        <source>全部输入后，计算器屏幕应为：</source>
        <translation>When every entry is typed, the calculator screen should show:</translation>
    </message>
    <message>
        <source>按顺序在计算器上输入每一条，输入后在左边的方框中打勾。每输入 10 条，请把计算器屏幕与清单中的检查图对照，发现错误及早改正。</source>
        <translation>Type the entries on the calculator in order and tick the box on the left of each one you have typed. Every 10 entries, compare the calculator screen with the checkpoint picture in the list, so that a mistake is found and fixed early.</translation>
    </message>
    <message>
        <source>每一行依次是：方框、序号、列表中的名称、要按的键。键帽 SHIFT、ALPHA、hyp、DRG 是前缀键，先按它们再按后面的键；其他键帽上写的是单按这个键输入的字符。</source>
        <translation>Each row holds, in order: the box, the number, the name in the list and the keys to press. The SHIFT, ALPHA, hyp and DRG key caps are prefix keys: press them first, then the keys after them; every other key cap shows the character that key types when pressed alone.</translation>
    </message>
    <message>
        <source>检查图中橙色的点是刚输入的那一条所写的字节，浅黄色的是这十条所写的字节；空白处是尚未输入的字节。检查值是这十条所写字节中黑点的个数，可以在计算器屏幕上数一数来核对。</source>
        <translation>In the checkpoint picture, orange dots are the bytes the entry just typed writes and light yellow ones the bytes these ten entries write; blank places are bytes not typed yet. The check value is the number of black dots in the bytes these ten entries write: count them on the calculator screen to check.</translation>
    </message>
    <message>
        <source>检查图中蓝色的格是已经输入的字符，橙色的格是刚输入的那一格；固定的设置条目不对应任何格。</source>
        <translation>In the checkpoint picture, blue cells are characters already typed and the orange cell is the one just typed; the fixed setup entries belong to no cell.</translation>
    </message>
    <message>
        <source>（此字符无法直接输入）</source>
        <translation>(this character cannot be typed directly)</translation>
    </message>
    <message>
        <source>全部输入完：请核对屏幕</source>
        <translation>All entries typed: check the screen</translation>
    </message>
    <message>
        <source>第 %1 条后：请核对屏幕</source>
        <translation>After entry %1: check the screen</translation>
    </message>
    <message>
        <source>第 %1–%2 条</source>
        <translation>Entries %1–%2</translation>
    </message>
    <message>
        <source>检查值 %1</source>
        <translation>Check value %1</translation>
    </message>
    <message>
        <source>%1输入的字共有 %2 个点。蓝色为已输入的格，橙色为第 %3 条。</source>
        <translation>%1 type characters with %2 dots in all. Blue cells are typed, orange is entry %3.</translation>
    </message>
    <message>
        <source>%1写入的字节（浅黄色）共有 %2 个黑点，可以在计算器上数一数</source>
        <translation>%1 write %2 black dots in all (light yellow); you can count them on the calculator</translation>
    </message>
    <message>
        <source>；同一字节在屏幕上出现几处时只数一处。</source>
        <translation>; a byte that appears at several places on the screen counts once. </translation>
    </message>
    <message>
        <source>橙色为第 %1 条写入的字节。</source>
        <translation>Orange marks the bytes entry %1 writes.</translation>
    </message>
    <message>
        <source>逐条输入清单&#x3000;%1，共 %2 条</source>
        <translation>Typing Checklist — %1, %2 entries</translation>
    </message>
    <message>
        <source>无法生成清单。</source>
        <translation>The checklist could not be made.</translation>
    </message>
    <message>
        <source>保存失败!</source>
        <translation>Saving failed!</translation>
    </message>
    <message>
        <source>打印清单</source>
        <translation>Print Checklist</translation>
    </message>
    <message>
        <source>PDF 文件 (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>清单已保存：</source>
        <translation>Checklist saved: </translation>
    </message>
    <message>
        <source>方括号：方括号中的键帽输入的是另一个字符，方括号后面是列表原样写出的加数或次数（如“+&#xa0;1”“×18”），含义见帮助中的“生成按键并在计算器上输入”。</source>
        <translation>Square brackets: the key caps in square brackets type a different character, and what follows the brackets is the addend or count as the list writes it (such as “+&#xa0;1” or “×18”); the help topic “Generating keys and typing them on the calculator” explains them.</translation>
    </message>
    <message>
        <source>清单.pdf</source>
        <translation>checklist.pdf</translation>
    </message>
    <message>
        <source>%1&#x3000;%2</source>
        <comment>the file name, then what it holds</comment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>。</source>
        <comment>ends a sentence</comment>
        <translation>. </translation>
    </message>
    <message>
        <source>WenQuanYi Micro Hei</source>
        <comment>the first font face of the checklist</comment>
        <translation>DejaVu Sans</translation>
    </message>
</context>
<context>
    <name>Document</name>
    <message>
        <source>返回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>Preview</translation>
    </message>
</context>
<context>
    <name>DotPattern</name>
    <message>
        <source>实心</source>
        <translation>Solid</translation>
    </message>
    <message>
        <source>50% 棋盘格</source>
        <translation>50% checkerboard</translation>
    </message>
    <message>
        <source>25% 网点</source>
        <translation>25% dots</translation>
    </message>
    <message>
        <source>12.5% 网点</source>
        <translation>12.5% dots</translation>
    </message>
    <message>
        <source>横线</source>
        <translation>Horizontal lines</translation>
    </message>
    <message>
        <source>竖线</source>
        <translation>Vertical lines</translation>
    </message>
    <message>
        <source>斜线 ╲</source>
        <translation>Diagonal lines ╲</translation>
    </message>
    <message>
        <source>斜线 ╱</source>
        <translation>Diagonal lines ╱</translation>
    </message>
</context>
<context>
    <name>DotStatus</name>
    <message>
        <source>  第 %1 行第 %2 列</source>
        <translation>  Row %1, column %2</translation>
    </message>
    <message>
        <source>  字节 %1 第 %2 位</source>
        <translation>  Byte %1, bit %2</translation>
    </message>
    <message>
        <source>（第 %1 条）</source>
        <translation> (entry %1)</translation>
    </message>
    <message>
        <source>  代码 %1（空）</source>
        <translation>  Code %1 (empty)</translation>
    </message>
    <message>
        <source>  代码 %1 %2</source>
        <translation>  Code %1 %2</translation>
    </message>
    <message>
        <source>  可输入（%1）</source>
        <translation>  Typeable (%1)</translation>
    </message>
    <message>
        <source>  不可输入</source>
        <translation>  Not typeable</translation>
    </message>
</context>
<context>
    <name>FileWriting</name>
    <message>
        <source>保存失败!</source>
        <translation>Saving failed!</translation>
    </message>
</context>
<context>
    <name>GlyphGridView</name>
    <message>
        <source>  无法输入</source>
        <translation>  Cannot be typed</translation>
    </message>
    <message>
        <source>  按键 </source>
        <translation>  Keys </translation>
    </message>
</context>
<context>
    <name>GuideWindow</name>
    <message>
        <source>逐条输入</source>
        <translation>Typing Guide</translation>
    </message>
    <message>
        <source>打印清单(&amp;P)...</source>
        <translation>&amp;Print Checklist...</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>从头开始</source>
        <translation>Start Over</translation>
    </message>
    <message>
        <source>接下来</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>用时 </source>
        <translation>Time </translation>
    </message>
    <message>
        <source>已完成 %1 / %2 条</source>
        <translation>%1 of %2 entries done</translation>
    </message>
    <message>
        <source>继续上次的进度？</source>
        <translation>Continue where you left off?</translation>
    </message>
    <message>
        <source>上次已输入 %1 / %2 条</source>
        <translation>Last time %1 of %2 entries were typed</translation>
    </message>
    <message>
        <source>回车：接着上次继续；Home：从第 1 条重新开始</source>
        <translation>Enter: continue from there; Home: start again from entry 1</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>全部 %1 条已输入</source>
        <translation>All %1 entries typed</translation>
    </message>
    <message>
        <source>计算器屏幕应与右图一致。退格可返回最后一条。</source>
        <translation>The calculator screen should match the picture on the right. Backspace returns to the last entry.</translation>
    </message>
    <message>
        <source>请核对计算器屏幕</source>
        <translation>Check the calculator screen</translation>
    </message>
    <message>
        <source>已输入 %1 条</source>
        <translation>%1 entries typed</translation>
    </message>
    <message>
        <source>屏幕应与右图一致。一致请按空格继续；不一致请按退格回到前面检查。</source>
        <translation>The screen should match the picture on the right. If it does, press Space to continue; if not, press Backspace to go back and check.</translation>
    </message>
    <message>
        <source>第 %1 / %2 条</source>
        <translation>Entry %1 of %2</translation>
    </message>
    <message>
        <source>第 %1 行第 %2 格</source>
        <translation>Row %1, cell %2</translation>
    </message>
    <message>
        <source>固定的设置条目，请照原样输入</source>
        <translation>A fixed setup entry: type it as it stands</translation>
    </message>
    <message>
        <source>此字符无法直接输入，请回到图案中修改这个字节。</source>
        <translation>This character cannot be typed directly; go back to the picture and change this byte.</translation>
    </message>
    <message>
        <source>方括号中的键输入的是另一个字符，“%1”照列表原样写出。&lt;a href=&quot;help&quot;&gt;这是什么？&lt;/a&gt;</source>
        <translation>The keys in square brackets type a different character; “%1” is written as the list has it. &lt;a href=&quot;help&quot;&gt;What is this?&lt;/a&gt;</translation>
    </message>
    <message>
        <source>拼字页面</source>
        <translation>Lettering page</translation>
    </message>
    <message>
        <source>最终屏幕</source>
        <translation>Final screen</translation>
    </message>
    <message>
        <source>尚未输入</source>
        <translation>Not typed yet</translation>
    </message>
    <message>
        <source>缩小检查图（Ctrl+-）</source>
        <translation>Zoom the checkpoint out (Ctrl+-)</translation>
    </message>
    <message>
        <source>放大检查图（Ctrl+=）</source>
        <translation>Zoom the checkpoint in (Ctrl+=)</translation>
    </message>
    <message>
        <source>大图(&amp;B)</source>
        <translation>&amp;Large View</translation>
    </message>
    <message>
        <source>检查图占满整个窗口，再按一次还原</source>
        <translation>The checkpoint fills the whole window; press again to restore</translation>
    </message>
    <message>
        <source>找错(&amp;M)</source>
        <translation>Find &amp;Mistake</translation>
    </message>
    <message>
        <source>计算器屏幕与检查图不一致时，在检查图上点出不同的点，找出输错的那一条</source>
        <translation>When the calculator screen differs from the checkpoint, click the differing dots on the checkpoint to find the entry that was typed wrong</translation>
    </message>
    <message>
        <source>适合窗口</source>
        <translation>Fit to window</translation>
    </message>
    <message>
        <source>每点 %1 像素</source>
        <translation>%1 pixels per dot</translation>
    </message>
    <message>
        <source>输入的字</source>
        <translation>the typed characters</translation>
    </message>
    <message>
        <source>写入的字节（浅黄色）</source>
        <translation>the bytes written (light yellow)</translation>
    </message>
    <message>
        <source>
检查值：第 %1–%2 条%3共有 %4 个点</source>
        <translation>
Check value: entries %1–%2, %3: %4 dots in all</translation>
    </message>
    <message>
        <source>空格 / 回车 / →：下一步&#x3000;&#x3000;退格 / ←：上一步&#x3000;&#x3000;Alt+J：跳到某条&#x3000;&#x3000;Ctrl+= / Ctrl+-：缩放检查图&#x3000;&#x3000;Alt+B：大图&#x3000;&#x3000;Alt+M：找错&#x3000;&#x3000;Alt+R：从照片检查&#x3000;&#x3000;Esc：关闭</source>
        <translation>Space / Enter / →: next    Backspace / ←: back    Alt+J: jump to an entry    Ctrl+= / Ctrl+-: zoom the checkpoint    Alt+B: large view    Alt+M: find mistake    Alt+R: check from a photo    Esc: close</translation>
    </message>
    <message>
        <source>从照片检查(&amp;R)…</source>
        <translation>Check f&amp;rom Photo…</translation>
    </message>
    <message>
        <source>拍下计算器屏幕，与检查图逐点对照；也可以把照片拖到这个窗口或按 Ctrl+V 粘贴</source>
        <translation>Take a photo of the calculator screen and compare it dot by dot with the checkpoint; you can also drop a photo on this window or paste it with Ctrl+V</translation>
    </message>
    <message>
        <source>拼字页面：蓝色为已输入的格，淡黄底橙色字为第 %1 条</source>
        <translation>Lettering page: blue cells are typed; entry %1 is orange on light yellow</translation>
    </message>
    <message>
        <source>第 %1 条输入后的屏幕：淡黄色一段是这一条写入的 8 个点的位置，其中橙色为点</source>
        <translation>The screen after entry %1: the light yellow strip is where this entry writes its 8 dots, the orange ones being dots</translation>
    </message>
    <message>
        <source>跳到第(&amp;J) %1 条</source>
        <comment>the entry number box stands at %1</comment>
        <translation>&amp;Jump to entry %1</translation>
    </message>
</context>
<context>
    <name>HelpDocument</name>
    <message>
        <source>找不到帮助文件。</source>
        <translation>The help file cannot be found.</translation>
    </message>
    <message>
        <source>无法打开帮助文件，请用 PDF 阅读器打开：</source>
        <translation>The help file could not be opened; open it with a PDF reader:</translation>
    </message>
    <message>
        <source>Lumidot-help.pdf</source>
        <comment>file name of the help in this language</comment>
        <translation>Lumidot-help-en.pdf</translation>
    </message>
</context>
<context>
    <name>ImportPanel</name>
    <message>
        <source>导入图片</source>
        <translation>Import Picture</translation>
    </message>
    <message>
        <source>原始大小</source>
        <translation>Original size</translation>
    </message>
    <message>
        <source>适合屏幕</source>
        <translation>Fit to screen</translation>
    </message>
    <message>
        <source>适合可写区域</source>
        <translation>Fit to writable area</translation>
    </message>
    <message>
        <source>填满（裁剪）</source>
        <translation>Fill (crop)</translation>
    </message>
    <message>
        <source>拉伸</source>
        <translation>Stretch</translation>
    </message>
    <message>
        <source>缩放</source>
        <translation>Scaling</translation>
    </message>
    <message>
        <source>大小</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>阈值</source>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>亮度</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>对比度</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>伽马</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>反色</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>不抖动</source>
        <translation>No dithering</translation>
    </message>
    <message>
        <source>蛇形扫描</source>
        <translation>Serpentine scan</translation>
    </message>
    <message>
        <source>抖动</source>
        <translation>Dithering</translation>
    </message>
    <message>
        <source>不旋转</source>
        <translation>No rotation</translation>
    </message>
    <message>
        <source>顺时针 90°</source>
        <translation>90° clockwise</translation>
    </message>
    <message>
        <source>逆时针 90°</source>
        <translation>90° counter-clockwise</translation>
    </message>
    <message>
        <source>旋转</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>不翻转</source>
        <translation>No flip</translation>
    </message>
    <message>
        <source>水平翻转</source>
        <translation>Flip Horizontally</translation>
    </message>
    <message>
        <source>垂直翻转</source>
        <translation>Flip Vertically</translation>
    </message>
    <message>
        <source>翻转</source>
        <translation>Flip</translation>
    </message>
    <message>
        <source>居中</source>
        <translation>Center</translation>
    </message>
    <message>
        <source>上次设置</source>
        <translation>Last settings</translation>
    </message>
    <message>
        <source>减少不可输入字节</source>
        <translation>Fewer untypeable bytes</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>蓝噪声</source>
        <translation>Blue noise</translation>
    </message>
    <message>
        <source>最佳（较慢）</source>
        <translation>Best (slower)</translation>
    </message>
    <message>
        <source>线性亮度</source>
        <translation>Linear light</translation>
    </message>
    <message>
        <source>按光的强度平均和抖动，中间调不再偏亮</source>
        <translation>Average and dither by the intensity of light, so that midtones no longer come out too light</translation>
    </message>
    <message>
        <source>保留细线</source>
        <translation>Keep thin lines</translation>
    </message>
    <message>
        <source>缩小时保留细的深色线条</source>
        <translation>Keep thin dark lines when shrinking</translation>
    </message>
    <message>
        <source>锐化</source>
        <translation>Sharpen</translation>
    </message>
    <message>
        <source>按计算器显示</source>
        <translation>As the calculator shows</translation>
    </message>
    <message>
        <source>空字节显示为填充字符，与计算器上看到的一样</source>
        <translation>Empty bytes show as the fill character, as on the calculator</translation>
    </message>
    <message>
        <source>正在计算最佳结果…</source>
        <translation>Working out the best result…</translation>
    </message>
    <message>
        <source>只用可输入字符</source>
        <translation>Typeable characters only</translation>
    </message>
    <message>
        <source>图框模式和单循环模式中，图片覆盖的每个字节都取计算器能输入的字符</source>
        <translation>In the frame and single-loop modes, every byte the picture covers takes a character the calculator can type</translation>
    </message>
    <message>
        <source>不可输入字节：%1 个
按键列表：%2 项</source>
        <translation>Untypeable bytes: %1
Key list: %2 entries</translation>
    </message>
</context>
<context>
    <name>ImportPreview</name>
    <message>
        <source>请点击屏幕设置图片的左上角...</source>
        <translation>Click the screen to set the top left corner of the picture...</translation>
    </message>
    <message>
        <source>图片已载入：%1（%2 × %3），请点击屏幕放置</source>
        <translation>Picture loaded: %1 (%2 × %3); click the screen to place it</translation>
    </message>
    <message>
        <source>已取消导入图片</source>
        <translation>Picture import cancelled</translation>
    </message>
</context>
<context>
    <name>KeyExport</name>
    <message>
        <source>复制的清单已过期，按 F6 重新生成</source>
        <translation>The copied list is out of date; press F6 to generate it again</translation>
    </message>
</context>
<context>
    <name>KeyFiles</name>
    <message>
        <source>保存文件...</source>
        <translation>Save File...</translation>
    </message>
    <message>
        <source>文本文件 (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>按键已导出：</source>
        <translation>Keys exported: </translation>
    </message>
    <message>
        <source>按键(ES03)已导出：</source>
        <translation>Keys (ES03) exported: </translation>
    </message>
</context>
<context>
    <name>Lookup</name>
    <message>
        <source>字符查询</source>
        <translation>Character Lookup</translation>
    </message>
    <message>
        <source>请输入编号或名称：</source>
        <translation>Enter a code or a name:</translation>
    </message>
    <message>
        <source>（不必完全相同，空为全部列出）</source>
        <translation>(a partial match will do; leave it empty to list all)</translation>
    </message>
    <message>
        <source>查询结果：</source>
        <translation>Results:</translation>
    </message>
    <message>
        <source>编号	字符</source>
        <translation>Code	Character</translation>
    </message>
    <message>
        <source>编号	ASCII</source>
        <translation>Code	ASCII</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>打格子</source>
        <translation>Grid</translation>
    </message>
    <message>
        <source>导入图片</source>
        <translation>Import Picture</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>图框模式</source>
        <translation>Frame Mode</translation>
    </message>
    <message>
        <source>可拼大图</source>
        <translation>for large pictures</translation>
    </message>
    <message>
        <source>单循环模式</source>
        <translation>Single-Loop Mode</translation>
    </message>
    <message>
        <source>v1.x版经典模式</source>
        <translation>the classic mode of v1.x</translation>
    </message>
    <message>
        <source>无限模式</source>
        <translation>Free Mode</translation>
    </message>
    <message>
        <source>拼字助手</source>
        <translation>Lettering</translation>
    </message>
    <message>
        <source>自动检验</source>
        <translation>Auto Check</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>输出按键</source>
        <translation>Generate</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>打开(&amp;O)</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>另存为...</source>
        <translation>Save As...</translation>
    </message>
    <message>
        <source>复制所有文本(&amp;C)</source>
        <translation>&amp;Copy All Text</translation>
    </message>
    <message>
        <source>导出位图</source>
        <translation>Export Bitmap</translation>
    </message>
    <message>
        <source>导出按键(文本)</source>
        <translation>Export Keys (Text)</translation>
    </message>
    <message>
        <source>导出按键(ES03)</source>
        <translation>Export Keys (ES03)</translation>
    </message>
    <message>
        <source>打印清单(&amp;P)...</source>
        <translation>&amp;Print Checklist...</translation>
    </message>
    <message>
        <source>最近打开的文件(&amp;R)</source>
        <translation>&amp;Recent Files</translation>
    </message>
    <message>
        <source>导出 PNG</source>
        <translation>Export PNG</translation>
    </message>
    <message>
        <source>退出(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>编辑(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>撤销(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>重做(&amp;R)</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>粘贴图片(&amp;P)</source>
        <translation>&amp;Paste Picture</translation>
    </message>
    <message>
        <source>工具(&amp;T)</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>查表(&amp;L)...</source>
        <translation>&amp;Look Up...</translation>
    </message>
    <message>
        <source>拼字输入法(&amp;C)</source>
        <translation>Special &amp;Characters</translation>
    </message>
    <message>
        <source>设置(&amp;S)</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>逐条输入(&amp;K)</source>
        <translation>&amp;Typing Guide</translation>
    </message>
    <message>
        <source>预览/返回(&amp;P)</source>
        <translation>&amp;Preview/Back</translation>
    </message>
    <message>
        <source>输出按键(&amp;G)</source>
        <translation>&amp;Generate Keys</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>关于(&amp;A)...</source>
        <translation>&amp;About...</translation>
    </message>
    <message>
        <source>左移一点</source>
        <translation>Move Left One Dot</translation>
    </message>
    <message>
        <source>上移一点</source>
        <translation>Move Up One Dot</translation>
    </message>
    <message>
        <source>下移一点</source>
        <translation>Move Down One Dot</translation>
    </message>
    <message>
        <source>右移一点</source>
        <translation>Move Right One Dot</translation>
    </message>
    <message>
        <source>视图(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>放大(&amp;I)</source>
        <translation>Zoom &amp;In</translation>
    </message>
    <message>
        <source>缩小(&amp;O)</source>
        <translation>Zoom &amp;Out</translation>
    </message>
    <message>
        <source>原始大小(&amp;A)</source>
        <translation>&amp;Actual Size</translation>
    </message>
    <message>
        <source>适合窗口(&amp;F)</source>
        <translation>&amp;Fit to Window</translation>
    </message>
    <message>
        <source>计算器屏幕：左键画点，右键擦除</source>
        <translation>Calculator screen: left button draws dots, right button erases</translation>
    </message>
    <message>
        <source>图片左移一点 (Alt+←)</source>
        <translation>Move the picture left one dot (Alt+←)</translation>
    </message>
    <message>
        <source>图片上移一点 (Alt+↑)</source>
        <translation>Move the picture up one dot (Alt+↑)</translation>
    </message>
    <message>
        <source>图片下移一点 (Alt+↓)</source>
        <translation>Move the picture down one dot (Alt+↓)</translation>
    </message>
    <message>
        <source>图片右移一点 (Alt+→)</source>
        <translation>Move the picture right one dot (Alt+→)</translation>
    </message>
    <message>
        <source>画出辅助格子 (F8)</source>
        <translation>Draw a helper grid (F8)</translation>
    </message>
    <message>
        <source>载入一张图片，再单击屏幕放置 (F11)</source>
        <translation>Load a picture, then click the screen to place it (F11)</translation>
    </message>
    <message>
        <source>清空图片和文字 (F12)</source>
        <translation>Clear the picture and the text (F12)</translation>
    </message>
    <message>
        <source>预览整个计算器屏幕 / 返回编辑 (F5)</source>
        <translation>Preview the whole calculator screen / back to editing (F5)</translation>
    </message>
    <message>
        <source>图框模式：可拼大图 (Ctrl+1)</source>
        <translation>Frame mode: for large pictures (Ctrl+1)</translation>
    </message>
    <message>
        <source>单循环模式：v1.x版经典模式 (Ctrl+2)</source>
        <translation>Single-loop mode: the classic mode of v1.x (Ctrl+2)</translation>
    </message>
    <message>
        <source>无限模式：在整个屏幕上自由画，不输出按键 (Ctrl+3)</source>
        <translation>Free mode: draw anywhere on the screen, no keys are generated (Ctrl+3)</translation>
    </message>
    <message>
        <source>拼字助手：用计算器字体输入文字 (Ctrl+4)</source>
        <translation>Lettering: type text in the calculator font (Ctrl+4)</translation>
    </message>
    <message>
        <source>自动检验：标出不能输入的字节 (F9)</source>
        <translation>Auto check: mark the bytes that cannot be typed (F9)</translation>
    </message>
    <message>
        <source>打开设置 (F2)</source>
        <translation>Open the settings (F2)</translation>
    </message>
    <message>
        <source>生成要输入的按键 (F6)</source>
        <translation>Generate the keys to type (F6)</translation>
    </message>
    <message>
        <source>输出的按键；Tab 离开此框</source>
        <translation>The generated keys; Tab leaves this box</translation>
    </message>
    <message>
        <source>%1×（适合窗口）</source>
        <translation>%1× (fit to window)</translation>
    </message>
    <message numerus="yes">
        <source>不可输入：%1 字节</source>
        <translation>
            <numerusform>Not typeable: %1 byte</numerusform>
            <numerusform>Not typeable: %1 bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>上次未保存的图片已自动保存，要恢复吗？</source>
        <translation>The unsaved picture from last time was saved automatically. Restore it?</translation>
    </message>
    <message>
        <source>计算器屏幕</source>
        <comment>short heading</comment>
        <translation>Screen</translation>
    </message>
    <message>
        <source>导入图片</source>
        <comment>short button</comment>
        <translation>Import</translation>
    </message>
    <message>
        <source>图框模式</source>
        <comment>short option</comment>
        <translation>Frame</translation>
    </message>
    <message>
        <source>单循环模式</source>
        <comment>short option</comment>
        <translation>Single loop</translation>
    </message>
    <message>
        <source>无限模式</source>
        <comment>short option</comment>
        <translation>Free</translation>
    </message>
    <message>
        <source>拼字助手</source>
        <comment>short option</comment>
        <translation>Lettering</translation>
    </message>
    <message>
        <source>自动检验</source>
        <comment>short check box</comment>
        <translation>Check</translation>
    </message>
    <message>
        <source>自动保存失败，无法写入：</source>
        <translation>Autosave failed; cannot write: </translation>
    </message>
    <message>
        <source>上次自动保存的文件无法读取，已保留：
</source>
        <translation>Files autosaved last time cannot be read and were kept:
</translation>
    </message>
    <message numerus="yes">
        <source>无法输入：%1 个字符</source>
        <translation>
            <numerusform>Cannot be typed: %1 character</numerusform>
            <numerusform>Cannot be typed: %1 characters</numerusform>
        </translation>
    </message>
    <message>
        <source>修正为可输入</source>
        <translation>Make Typeable</translation>
    </message>
    <message>
        <source>从照片读取屏幕…</source>
        <translation>Read Screen from Photo…</translation>
    </message>
    <message>
        <source>无限模式没有按键列表：请换到图框模式、单循环模式或拼字助手</source>
        <translation>Free mode has no key list: switch to frame mode, single-loop mode or lettering</translation>
    </message>
    <message>
        <source>拼字：直接键入字符，单击移动光标，F4 输入特殊字符</source>
        <translation>Lettering: type characters directly, click to move the cursor, F4 for special characters</translation>
    </message>
    <message>
        <source>未命名的图片</source>
        <translation>Untitled picture</translation>
    </message>
    <message>
        <source>保存对“%1”的更改?</source>
        <translation>Save changes to “%1”?</translation>
    </message>
</context>
<context>
    <name>MakeTypeable</name>
    <message>
        <source>所有字节都可以输入</source>
        <translation>Every byte can be typed</translation>
    </message>
    <message>
        <source>；控制字符无法输入，请在设置中更改</source>
        <translation>; the control characters cannot be typed, change them in the settings</translation>
    </message>
    <message numerus="yes">
        <source>已修正 %1 个字节，改动 %2 个点</source>
        <translation>
            <numerusform>Fixed %1 byte; dots changed: %2</numerusform>
            <numerusform>Fixed %1 bytes; dots changed: %2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MemoryFile</name>
    <message>
        <source>导入内存数据</source>
        <translation>Open Screen Memory</translation>
    </message>
    <message>
        <source>计算器显存数据 (*.ldm *.ram *.dmp)</source>
        <translation>Calculator screen memory (*.ldm *.ram *.dmp)</translation>
    </message>
    <message>
        <source>所有文件 (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>已打开：</source>
        <translation>Opened: </translation>
    </message>
    <message>
        <source>保存失败!</source>
        <translation>Saving failed!</translation>
    </message>
    <message>
        <source>已保存：</source>
        <translation>Saved: </translation>
    </message>
    <message>
        <source>保存内存数据</source>
        <translation>Save Screen Memory</translation>
    </message>
    <message>
        <source>计算器显存数据 (*.ldm)</source>
        <translation>Calculator screen memory (*.ldm)</translation>
    </message>
    <message>
        <source>打开失败!</source>
        <translation>Opening failed!</translation>
    </message>
    <message>
        <source>找不到这个文件。</source>
        <translation>This file cannot be found.</translation>
    </message>
    <message>
        <source>这是一个文件夹。</source>
        <translation>This is a folder.</translation>
    </message>
    <message>
        <source>这不是普通文件。</source>
        <translation>This is not an ordinary file.</translation>
    </message>
    <message>
        <source>没有读取这个文件的权限。</source>
        <translation>You have no permission to read this file.</translation>
    </message>
    <message>
        <source>无法读取：</source>
        <translation>Cannot read: </translation>
    </message>
    <message>
        <source>文件只有 %1 字节，显存数据至少要 %2 字节。</source>
        <translation>The file has only %1 bytes; screen memory needs at least %2 bytes.</translation>
    </message>
    <message>
        <source>无法读取这个文件。</source>
        <translation>This file cannot be read.</translation>
    </message>
</context>
<context>
    <name>MistakePanel</name>
    <message>
        <source>&lt;b&gt;找错&lt;/b&gt;：在上面的检查图上点出与计算器屏幕不同的点，再点一下取消；Esc 退出。标记只在这里，不会改动图案。</source>
        <translation>&lt;b&gt;Find mistake&lt;/b&gt;: click the dots on the checkpoint above that differ from the calculator screen, click again to unmark; Esc leaves. The marks stay here and do not change the picture.</translation>
    </message>
    <message>
        <source>应有的屏幕</source>
        <translation>Expected screen</translation>
    </message>
    <message>
        <source>还没有标出点。</source>
        <translation>No dots marked yet.</translation>
    </message>
    <message>
        <source>标出的点不由任何一条写入。</source>
        <translation>No entry writes the marked dots.</translation>
    </message>
    <message>
        <source>标出的点属于还没有输入的第 %1 条的字节，计算器上这里应是空白；多半是前面有一条输了两次。</source>
        <translation>The marked dots belong to the byte of entry %1, which is not typed yet, so the calculator should be blank here; most likely an earlier entry was typed twice.</translation>
    </message>
    <message>
        <source>标出的点中最早由&lt;b&gt;第 %1 条&lt;/b&gt;写入：%2&#x3000;按键：%3&lt;br&gt;%4</source>
        <translation>The first entry to write the marked dots is &lt;b&gt;entry %1&lt;/b&gt;: %2, keys %3&lt;br&gt;%4</translation>
    </message>
    <message>
        <source>请回到第 %1 条后的检查点，从第 %2 条起核对。</source>
        <translation>Go back to the checkpoint after entry %1 and check from entry %2 on.</translation>
    </message>
    <message>
        <source>请从第 1 条起核对。</source>
        <translation>Check from entry 1 on.</translation>
    </message>
    <message>
        <source>拼字页面只指出条目，不推测漏输或多输。</source>
        <translation>On the lettering page only the entry is named; skipped or extra entries are not guessed.</translation>
    </message>
    <message>
        <source>没有一种漏输、多输、颠倒或输错能改变标出的点。</source>
        <translation>No skipped, doubled, swapped or mistyped entry would change the marked dots.</translation>
    </message>
    <message>
        <source>可能的错误（最像的在前）：选出与计算器屏幕一样的那一个，就会跳到那一条。</source>
        <translation>Possible mistakes (most likely first): pick the one that looks like the calculator screen to jump to that entry.</translation>
    </message>
    <message>
        <source>改变 %1 个标出的点和 %2 个其他的点</source>
        <translation>changes %1 marked dots and %2 other dots</translation>
    </message>
</context>
<context>
    <name>Modes</name>
    <message numerus="yes">
        <source>已清除 %1 个点，Ctrl+Z 可恢复</source>
        <translation>
            <numerusform>Cleared %1 dot; Ctrl+Z brings it back</numerusform>
            <numerusform>Cleared %1 dots; Ctrl+Z brings them back</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>OptionsModel</name>
    <message>
        <source>字符查询</source>
        <translation>Character Lookup</translation>
    </message>
</context>
<context>
    <name>PictureDecoder</name>
    <message>
        <source>图片太大（%1 × %2 像素），无法载入</source>
        <translation>The picture is too large (%1 × %2 pixels) to load</translation>
    </message>
</context>
<context>
    <name>PictureImport</name>
    <message>
        <source>打开图片文件</source>
        <translation>Open Picture File</translation>
    </message>
    <message>
        <source>所有图片文件 (*.bmp *.dib *.png *.gif *.jpg *.jpe *.jpeg *.ico)</source>
        <translation>All pictures (*.bmp *.dib *.png *.gif *.jpg *.jpe *.jpeg *.ico)</translation>
    </message>
    <message>
        <source>图片已插入。</source>
        <translation>Picture inserted.</translation>
    </message>
    <message>
        <source>图片已放置在 (%1, %2)</source>
        <translation>Picture placed at (%1, %2)</translation>
    </message>
    <message>
        <source>请点击屏幕设置图片的左上角...</source>
        <translation>Click the screen to set the top left corner of the picture...</translation>
    </message>
    <message>
        <source>图片已载入：%1（%2 × %3），请点击屏幕放置</source>
        <translation>Picture loaded: %1 (%2 × %3); click the screen to place it</translation>
    </message>
    <message>
        <source>图片载入错误</source>
        <translation>The picture could not be loaded</translation>
    </message>
    <message>
        <source>剪贴板里没有可用的图片。</source>
        <translation>The clipboard holds no picture that can be used.</translation>
    </message>
</context>
<context>
    <name>PngExport</name>
    <message>
        <source>导出 PNG 图片</source>
        <translation>Export PNG Picture</translation>
    </message>
    <message>
        <source>PNG 图片 (*.png)</source>
        <translation>PNG pictures (*.png)</translation>
    </message>
    <message>
        <source>PNG 图片已导出：</source>
        <translation>PNG picture exported: </translation>
    </message>
</context>
<context>
    <name>QtPlatform</name>
    <message>
        <source>复制路径</source>
        <translation>Copy Path</translation>
    </message>
    <message>
        <source>保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>不保存(&amp;N)</source>
        <translation>&amp;Don&apos;t Save</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ReadPhotoDialog</name>
    <message>
        <source>从照片读取屏幕</source>
        <translation>Read Screen from Photo</translation>
    </message>
    <message>
        <source>拖动四个圆点，使绿框对准显示屏的四个角。</source>
        <translation>Drag the four dots so that the green frame meets the four corners of the display.</translation>
    </message>
    <message>
        <source>作为图案打开</source>
        <translation>Open as Picture</translation>
    </message>
    <message>
        <source>拼字助手中不能打开图案</source>
        <translation>A picture cannot be opened in the lettering mode</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>读出的屏幕：</source>
        <translation>Screen read:</translation>
    </message>
    <message>
        <source>在找错中标出</source>
        <translation>Mark in Find Mistake</translation>
    </message>
    <message>
        <source>把读出的屏幕与检查图不同的点交给找错</source>
        <translation>Pass the dots where the screen read differs from the checkpoint to Find Mistake</translation>
    </message>
    <message>
        <source>四个角没有围出照片中的一块区域。</source>
        <translation>The four corners do not enclose a part of the photo.</translation>
    </message>
    <message>
        <source>与检查图完全一致。</source>
        <translation>Matches the checkpoint exactly.</translation>
    </message>
    <message numerus="yes">
        <source>与检查图有 %1 个点不同（红色：多出的点，粉色：缺少的点）。</source>
        <translation>
            <numerusform>%1 dot differs from the checkpoint (red: extra dots, pink: missing dots).</numerusform>
            <numerusform>%1 dots differ from the checkpoint (red: extra dots, pink: missing dots).</numerusform>
        </translation>
    </message>
    <message>
        <source>照片中没有找到计算器屏幕。</source>
        <translation>No calculator screen was found in the photo.</translation>
    </message>
    <message>
        <source>读出了全部 2976 个点。</source>
        <translation>All 2976 dots were read.</translation>
    </message>
    <message numerus="yes">
        <source>有 %1 个点拿不准（橙色框），请检查照片或调整四个角。</source>
        <translation>
            <numerusform>%1 dot is uncertain (orange box); check the photo or adjust the four corners.</numerusform>
            <numerusform>%1 dots are uncertain (orange boxes); check the photo or adjust the four corners.</numerusform>
        </translation>
    </message>
    <message>
        <source>从照片检查屏幕</source>
        <translation>Check Screen from Photo</translation>
    </message>
    <message>
        <source>%1%2</source>
        <comment>one sentence, then the next</comment>
        <translation>%1 %2</translation>
    </message>
</context>
<context>
    <name>ReadingAsPicture</name>
    <message>
        <source>已从照片读取屏幕</source>
        <translation>Screen read from the photo</translation>
    </message>
</context>
<context>
    <name>SlipText</name>
    <message>
        <source>第 %1 条漏输</source>
        <translation>Entry %1 skipped</translation>
    </message>
    <message>
        <source>第 %1 条输了两次</source>
        <translation>Entry %1 typed twice</translation>
    </message>
    <message>
        <source>第 %1、%2 条颠倒</source>
        <translation>Entries %1 and %2 swapped</translation>
    </message>
    <message>
        <source>第 %1 条输错</source>
        <translation>Entry %1 mistyped</translation>
    </message>
</context>
<context>
    <name>SpeedTest</name>
    <message>
        <source>1000 次：</source>
        <translation>1000 times: </translation>
    </message>
    <message>
        <source>秒</source>
        <translation> s</translation>
    </message>
</context>
<context>
    <name>StaleOutput</name>
    <message>
        <source>已过期，按 F6 重新生成</source>
        <translation>Out of date; press F6 to generate again</translation>
    </message>
</context>
<context>
    <name>ToolActions</name>
    <message>
        <source>画笔</source>
        <translation>Pen</translation>
    </message>
    <message>
        <source>直线</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>矩形</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>实心矩形</source>
        <translation>Filled Rectangle</translation>
    </message>
    <message>
        <source>椭圆</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>实心椭圆</source>
        <translation>Filled Ellipse</translation>
    </message>
    <message>
        <source>填充</source>
        <translation>Fill</translation>
    </message>
    <message>
        <source>选区</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>工具</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>左右对称</source>
        <translation>Mirror Left-Right</translation>
    </message>
    <message>
        <source>上下对称</source>
        <translation>Mirror Top-Bottom</translation>
    </message>
    <message>
        <source>反色</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>复制选区</source>
        <translation>Copy Selection</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>删除选区</source>
        <translation>Delete Selection</translation>
    </message>
    <message>
        <source>水平翻转</source>
        <translation>Flip Horizontally</translation>
    </message>
    <message>
        <source>垂直翻转</source>
        <translation>Flip Vertically</translation>
    </message>
    <message>
        <source>透明粘贴</source>
        <translation>Transparent Paste</translation>
    </message>
    <message>
        <source>画笔和填充的图案（左键）：</source>
        <translation>Pattern of the pen and fill (left button):</translation>
    </message>
</context>
<context>
    <name>TracingMenu</name>
    <message>
        <source>描摹底图(&amp;T)...</source>
        <translation>&amp;Tracing Picture...</translation>
    </message>
    <message>
        <source>显示描摹底图</source>
        <translation>Show Tracing Picture</translation>
    </message>
    <message>
        <source>描摹底图不透明度</source>
        <translation>Tracing Picture Opacity</translation>
    </message>
    <message>
        <source>描摹底图大小</source>
        <translation>Tracing Picture Size</translation>
    </message>
    <message>
        <source>适合屏幕</source>
        <translation>Fit to Screen</translation>
    </message>
    <message>
        <source>填满屏幕（裁剪）</source>
        <translation>Fill the Screen (Crop)</translation>
    </message>
    <message>
        <source>原始大小（一像素一点）</source>
        <translation>Original Size (One Pixel a Dot)</translation>
    </message>
    <message>
        <source>左移一点</source>
        <translation>Move Left One Dot</translation>
    </message>
    <message>
        <source>右移一点</source>
        <translation>Move Right One Dot</translation>
    </message>
    <message>
        <source>上移一点</source>
        <translation>Move Up One Dot</translation>
    </message>
    <message>
        <source>下移一点</source>
        <translation>Move Down One Dot</translation>
    </message>
    <message>
        <source>居中</source>
        <translation>Center</translation>
    </message>
    <message>
        <source>移除描摹底图</source>
        <translation>Remove Tracing Picture</translation>
    </message>
    <message>
        <source>选择描摹底图</source>
        <translation>Choose Tracing Picture</translation>
    </message>
    <message>
        <source>所有图片文件 (*.bmp *.dib *.png *.gif *.jpg *.jpe *.jpeg *.ico)</source>
        <translation>All pictures (*.bmp *.dib *.png *.gif *.jpg *.jpe *.jpeg *.ico)</translation>
    </message>
    <message>
        <source>无法读取这张图片，描摹底图未改变。</source>
        <translation>This picture cannot be read; the tracing picture is unchanged.</translation>
    </message>
    <message>
        <source>移动底图</source>
        <translation>Drag Tracing Picture</translation>
    </message>
    <message>
        <source>用鼠标拖动描摹底图，不画点</source>
        <translation>Drag the tracing picture with the mouse; no dots are drawn</translation>
    </message>
    <message>
        <source>描摹底图缩放</source>
        <translation>Tracing Picture Scale</translation>
    </message>
    <message>
        <source>缩放比例（%1 到 %2，100 为一像素一点，现为 %3）：</source>
        <translation>Scale in percent (%1 to %2, 100 is one pixel a dot; now %3):</translation>
    </message>
    <message>
        <source>缩放比例须为 %1 到 %2 之间的整数，描摹底图未改变。</source>
        <translation>The scale must be a whole number from %1 to %2; the tracing picture is unchanged.</translation>
    </message>
    <message>
        <source>缩放（%1%）...</source>
        <translation>Scale (%1%)...</translation>
    </message>
</context>
<context>
    <name>UntypeableBanner</name>
    <message>
        <source>修正图片</source>
        <translation>Fix the Picture</translation>
    </message>
    <message>
        <source>仍然开始</source>
        <translation>Start Anyway</translation>
    </message>
</context>
<context>
    <name>UntypeableEntries</name>
    <message numerus="yes">
        <source>第 %1 条无法输入</source>
        <translation>
            <numerusform>Entry %1 cannot be typed</numerusform>
            <numerusform>Entries %1 cannot be typed</numerusform>
        </translation>
    </message>
    <message>
        <source>第 %1 条等共 %2 条无法输入</source>
        <translation>Entries %1 and others, %2 in all, cannot be typed</translation>
    </message>
    <message numerus="yes">
        <source>第 %1 行第 %2 格</source>
        <translation>
            <numerusform>Row %1, cell %2</numerusform>
            <numerusform>Row %1, cells %2</numerusform>
        </translation>
    </message>
    <message>
        <source>，请改用可输入的字符：</source>
        <translation>; use a typeable character instead: </translation>
    </message>
    <message>
        <source>、</source>
        <comment>between the numbers of a list</comment>
        <translation>, </translation>
    </message>
    <message>
        <source>；</source>
        <comment>between the rows</comment>
        <translation>; </translation>
    </message>
</context>
<context>
    <name>frmAbout</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>自由软件，按 GNU GPL 第 3 版或更高版本发布（GPL-3.0-or-later）。</source>
        <translation>Free software under the GNU GPL, version 3 or later (GPL-3.0-or-later).</translation>
    </message>
</context>
<context>
    <name>frmOptions</name>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>配色方案</source>
        <translation>Colors</translation>
    </message>
    <message>
        <source>ES 模拟器</source>
        <translation>ES emulator</translation>
    </message>
    <message>
        <source>ES Plus 模拟器</source>
        <translation>ES Plus emulator</translation>
    </message>
    <message>
        <source>填充字符</source>
        <translation>Fill char</translation>
    </message>
    <message>
        <source>控制字符</source>
        <translation>Ctrl chars</translation>
    </message>
    <message>
        <source>双字符</source>
        <translation>Only two</translation>
    </message>
    <message>
        <source>查表</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>输出方式</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>使用按键字体</source>
        <translation>Key font</translation>
    </message>
    <message>
        <source>使用K表示CONST，D表示CONV</source>
        <translation>K for CONST, D for CONV</translation>
    </message>
    <message>
        <source>按键分隔符号：</source>
        <translation>Separator:</translation>
    </message>
    <message>
        <source>换行</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
