# Writes the GIFs of the edges where Qt's GIF reader had its own answers: a
# screen the image does not cover, indices and a background past the colour
# table, an image reaching past the screen, data cut short, transparency.
# The loader must give each what Qt gave. Run: python3 make-gifs.py
import struct, sys
def lzw(indices, m):
    clear=1<<m; end=clear+1; w=m+1
    codes=[clear]; n=0
    for i in indices:
        codes.append(i); n+=1
        if n==(1<<m)-2: codes.append(clear); n=0
    codes.append(end)
    bits=0;nb=0;out=bytearray()
    for c in codes:
        bits|=c<<nb; nb+=w
        while nb>=8: out.append(bits&255); bits>>=8; nb-=8
    if nb: out.append(bits&255)
    return bytes(out)
def sub(data):
    out=bytearray()
    for i in range(0,len(data),255):
        ch=data[i:i+255]; out+=bytes([len(ch)])+ch
    return bytes(out)+b'\0'
def gif(sw,sh,gct,bg,img,trans=None,lct=None,m=2,cut=None):
    b=bytearray(b'GIF89a')+struct.pack('<HHBBB',sw,sh,(0x80|( (len(gct).bit_length()-2)) ) if gct else 0,bg,0)
    if gct:
        for c in gct: b+=bytes(c)
    if trans is not None:
        b+=bytes([0x21,0xF9,4,1])+struct.pack('<H',0)+bytes([trans,0])
    l,t,w,h,ind=img
    flags=0
    if lct: flags=0x80|(len(lct).bit_length()-2)
    b+=bytes([0x2C])+struct.pack('<HHHHB',l,t,w,h,flags)
    if lct:
        for c in lct: b+=bytes(c)
    data=lzw(ind,m)
    if cut is not None: data=data[:cut]
    b+=bytes([m])+sub(data)+b';'
    return bytes(b)
R=(255,0,0);G=(0,255,0);B=(0,0,255);W=(255,255,255)
cases={
 'sub_bg':gif(4,3,[R,G,B,W],2,(1,1,2,1,[0,1])),
 'sub_trans':gif(4,3,[R,G,B,W],2,(1,1,2,1,[0,1]),trans=3),
 'sub_trans0':gif(4,3,[R,G,B,W],2,(1,1,2,1,[0,1]),trans=0),
 'full_trans':gif(2,2,[R,G,B,W],0,(0,0,2,2,[0,1,2,3]),trans=2),
 'bg_out_of_table':gif(4,3,[R,G],7,(1,1,2,1,[0,1]),m=2),
 'index_out_of_table':gif(2,2,[R,G],0,(0,0,2,2,[0,1,2,3]),m=2),
 'beyond_screen':gif(3,3,[R,G,B,W],1,(2,2,2,2,[0,1,2,3])),
 'local_only':gif(3,2,None,0,(0,0,3,2,[0,1,2,3,0,1]),lct=[R,G,B,W]),
 'cut':gif(8,2,[R,G,B,W],1,(0,0,8,2,[1]*16),cut=3),
 'cut_trans':gif(8,2,[R,G,B,W],1,(0,0,8,2,[1]*16),cut=3,trans=2),
 'trans_out_of_table':gif(2,2,[R,G],0,(0,0,2,2,[0,1,1,0]),trans=9),
}
for k,v in cases.items(): open(k+'.gif','wb').write(v)
